#include "app/window_input.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/ads/full_screen_ads.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/axes.h"
#include "engine/input/input.h"
#include "engine/ui/input_field.h"
#include "engine/ui/ui_hit_test.h"
#include "engine/ui/window_fit.h"

namespace app {
namespace {

std::string KeyName(SDL_Keycode key) {
    std::string name = SDL_GetKeyName(key);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return name;
}

// The input field on the hit object or one of its parents.
engine::InputField* FieldAt(engine::GameObject* obj) {
    for (engine::GameObject* o = obj; o;
         o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr)
        if (auto* f = o->GetComponent<engine::InputField>())
            return f;
    return nullptr;
}

}  // namespace

engine::Vec2 WindowInput::ToDesign(engine::Vec2 point, engine::Vec2 windowPoints,
                                   const engine::WindowFit& fit) const {
    // SDL reports points; the fit works in drawable pixels (they differ on high-DPI).
    const engine::Vec2 drawable = fit.windowSize();
    const engine::Vec2 scale(windowPoints.x > 0 ? drawable.x / windowPoints.x : 1.0f,
                             windowPoints.y > 0 ? drawable.y / windowPoints.y : 1.0f);
    return fit.ToDesign(point * scale);
}

void WindowInput::Focus(engine::InputField* field) {
    if (focused_.get() == field)
        return;
    if (engine::InputField* old = focused_.get())
        old->EndEdit();
    focused_ = field;
    if (field) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

void WindowInput::Click(engine::Engine& e, engine::Vec2 design) {
    if (auto* screen = e.Find<engine::FullScreenAds>(); screen && screen->IsShowing()) {
        screen->ClickAt(design);  // a full-screen ad takes every tap
        return;
    }
    const engine::UiHit hit = engine::UiHitTest::Raycast(e.world(), design);
    Focus(FieldAt(hit.target));
    engine::UiHitTest::ClickAt(e.world(), design);
}

void WindowInput::Handle(const SDL_Event& ev, engine::Engine& e, engine::Vec2 windowPoints,
                         const engine::WindowFit& fit) {
    auto* input = e.Find<engine::Input>();
    auto* axes = e.Find<engine::Axes>();
    switch (ev.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (ev.key.repeat)
                break;
            const bool down = ev.type == SDL_KEYDOWN;
            if (engine::InputField* field = focused_.get(); field && down) {
                if (ev.key.keysym.sym == SDLK_BACKSPACE)
                    field->Backspace();
                if (ev.key.keysym.sym == SDLK_RETURN || ev.key.keysym.sym == SDLK_ESCAPE)
                    Focus(nullptr);
                break;  // typing does not drive the car
            }
            const std::string name = KeyName(ev.key.keysym.sym);
            if (!input || !engine::Input::IsKeyName(name))
                break;
            if (down) {
                input->Press(name);
            } else {
                input->Release(name);
            }
            break;
        }
        case SDL_TEXTINPUT:
            if (engine::InputField* field = focused_.get())
                field->Type(ev.text.text);
            break;
        case SDL_MOUSEMOTION:
            if (input && ev.motion.which != SDL_TOUCH_MOUSEID)
                input->SetPointerPosition(
                    ToDesign({float(ev.motion.x), float(ev.motion.y)}, windowPoints, fit));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (ev.button.which == SDL_TOUCH_MOUSEID)
                break;  // fingers come as finger events
            const bool down = ev.type == SDL_MOUSEBUTTONDOWN;
            const engine::Vec2 design =
                ToDesign({float(ev.button.x), float(ev.button.y)}, windowPoints, fit);
            if (ev.button.button == SDL_BUTTON_LEFT) {
                if (input) {
                    input->SetPointerPosition(design);
                    input->SetPointerButton(down);
                }
                if (down)
                    Click(e, design);
            } else if (axes && ev.button.button == SDL_BUTTON_MIDDLE) {
                axes->SetMouseButton(engine::MouseButton::Middle, down);
            } else if (axes && ev.button.button == SDL_BUTTON_RIGHT) {
                axes->SetMouseButton(engine::MouseButton::Secondary, down);
            }
            break;
        }
        case SDL_MOUSEWHEEL:
            if (input)
                input->AddScroll({float(ev.wheel.x), float(ev.wheel.y)});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (!input)
                break;
            const engine::Vec2 design =
                fit.ToDesign(engine::Vec2(ev.tfinger.x, ev.tfinger.y) * fit.windowSize());
            const int id = int(ev.tfinger.fingerId % 100000);
            if (ev.type == SDL_FINGERDOWN) {
                input->TouchDown(id, design);
                Click(e, design);
            } else if (ev.type == SDL_FINGERMOTION) {
                input->TouchMove(id, design);
            } else {
                input->TouchUp(id, design);
            }
            break;
        }
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                ReleaseAll(e);
            break;
        default:
            break;
    }
}

void WindowInput::ReleaseAll(engine::Engine& e) {
    if (auto* input = e.Find<engine::Input>()) {
        input->ReleaseAll();
        input->SetPointerButton(false);
    }
}

}  // namespace app
