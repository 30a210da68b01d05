// Fuzz target: the garage's number plate entry. A headless game is started once and left
// in the garage with the shop open; every input is a series of edits on its "NumberInput"
// field, as the window would feed typed text:
//   'T' n bytes…   Type(the n bytes)          'S' n bytes…   SetText(the n bytes)
//   'B'            Backspace()                'E'            EndEdit()
//   anything else  Type(the rest of the input)
// followed by a final EndEdit().
//
// Promises checked after every edit: the text is valid UTF-8 of at most characterLimit code
// points, none of them a control character or refused by the field's rule, and the label
// shows it; typing only appends, a backspace takes exactly one code point; after EndEdit the
// store holds the text as the shown vehicle's plate and both plates show it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/game_app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/text3d.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/scratch_folder.h"
#include "game/customization/number_plate.h"
#include "game/garage/main_menu.h"
#include "game/progress/progress_store.h"

namespace {

using spoton_fuzz::Check;

// Code points of well-formed UTF-8 (Unicode's table of well-formed byte sequences), or
// nothing when `bytes` is not well-formed. Written apart from the field's own decoder.
std::optional<std::u32string> WellFormed(std::string_view bytes) {
    std::u32string out;
    std::size_t i = 0;
    auto at = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    while (i < bytes.size()) {
        const unsigned char b = at(i);
        std::size_t n = 0;
        unsigned char lo = 0x80, hi = 0xBF;
        char32_t c = 0;
        if (b < 0x80) {
            out += char32_t(b);
            ++i;
            continue;
        } else if (b >= 0xC2 && b <= 0xDF) {
            n = 1, c = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            n = 2, c = b & 0x0F;
            lo = b == 0xE0 ? 0xA0 : 0x80;
            hi = b == 0xED ? 0x9F : 0xBF;
        } else if (b >= 0xF0 && b <= 0xF4) {
            n = 3, c = b & 0x07;
            lo = b == 0xF0 ? 0x90 : 0x80;
            hi = b == 0xF4 ? 0x8F : 0xBF;
        } else {
            return std::nullopt;
        }
        if (i + n >= bytes.size())
            return std::nullopt;
        for (std::size_t k = 1; k <= n; ++k) {
            const unsigned char cb = at(i + k);
            const unsigned char min = k == 1 ? lo : 0x80, max = k == 1 ? hi : 0xBF;
            if (cb < min || cb > max)
                return std::nullopt;
            c = (c << 6) | (cb & 0x3F);
        }
        out += c;
        i += n + 1;
    }
    return out;
}

app::GameOptions Headless(const std::filesystem::path& dataDir) {
    app::GameOptions o;
    o.headless = true;
    o.dataDir = dataDir;  // never the player's own progress
    return o;
}

// The game, started once per process and left in the garage's shop.
struct Garage {
    spoton_fuzz::ScratchFolder folder{"spoton-plate-fuzz"};  // the store's folder
    // The game, headless.
    app::GameApp app{Headless(folder.path()),
                     [this] { app.engine().Tick(engine::Engine::kHeadlessFrameNanos); }};
    engine::InputField* field = nullptr;  // the garage's plate entry

    Garage() {
        engine::Log::SetEchoToStderr(false);
        app.Launch();
        app.console().Execute("wait 3.2");
        Check(app.console().Execute("click Customize")->find("\"ok\":true") != std::string::npos,
              "the shop opens");
        engine::GameObject* input = app.console().Resolve("NumberInput");
        Check(input != nullptr, "the garage has a plate entry");
        field = input->GetComponent<engine::InputField>();
        Check(field != nullptr && field->isActiveAndEnabled(), "the plate entry takes typing");
        engine::Log::TakeLines();
    }
};

void CheckField(const engine::InputField& field) {
    const auto points = WellFormed(field.text());
    Check(points.has_value(), "the plate text is valid UTF-8");
    Check(points->size() == field.characterCount(), "characterCount counts code points");
    if (field.characterLimit > 0)
        Check(points->size() <= std::size_t(field.characterLimit), "the plate keeps its limit");
    for (char32_t c : *points) {
        Check(!engine::InputField::IsControlCharacter(c), "no control characters");
        Check(!field.characterRule || field.characterRule(c), "only characters the rule allows");
    }
    const engine::Text* label = field.textComponent.get();
    Check(label != nullptr && label->text == field.text(), "the label shows the text");
}

void CheckStored(Garage& garage) {
    game::MainMenu* menu = game::MainMenu::Instance(garage.app.engine());
    Check(menu != nullptr, "the garage is still open");
    const std::string key =
        game::ProgressStore::Key(game::ProgressStore::kNumberPlate, menu->currentIndex);
    const std::string& text = garage.field->text();
    Check(garage.app.engine().Get<engine::Prefs>().GetString(key) == text,
          "the store holds the plate as entered");
    if (menu->VehicleSpawned)
        if (auto* plates = menu->VehicleSpawned->GetComponent<game::NumberPlate>()) {
            Check(!plates->FrontPlate || plates->FrontPlate->text == text, "front plate shows it");
            Check(!plates->BackPlate || plates->BackPlate->text == text, "back plate shows it");
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Garage garage;
    engine::InputField& field = *garage.field;
    field.SetText("");
    std::string_view in(reinterpret_cast<const char*>(data), size);
    auto take = [&in]() {
        const std::size_t n = in.empty() ? 0 : std::min<std::size_t>(uint8_t(in[0]), in.size() - 1);
        const std::string_view bytes = in.substr(in.empty() ? 0 : 1, n);
        in.remove_prefix(in.empty() ? 0 : 1 + n);
        return bytes;
    };
    while (!in.empty()) {
        const char op = in[0];
        const std::string before = field.text();
        const std::size_t countBefore = field.characterCount();
        if (op == 'T' || op == 'S') {
            in.remove_prefix(1);
            const std::string_view bytes = take();
            if (op == 'T') {
                const std::size_t taken = field.Type(bytes);
                Check(field.text().rfind(before, 0) == 0, "typing only appends");
                Check(field.characterCount() == countBefore + taken, "Type counts what it took");
            } else {
                field.SetText(bytes);
            }
        } else if (op == 'B') {
            in.remove_prefix(1);
            const bool removed = field.Backspace();
            Check(removed == (countBefore > 0), "a backspace removes when there is text");
            Check(field.characterCount() == countBefore - (removed ? 1 : 0),
                  "a backspace takes one code point");
            Check(before.rfind(field.text(), 0) == 0, "a backspace keeps the rest");
        } else if (op == 'E') {
            in.remove_prefix(1);
            Check(field.EndEdit(), "the plate entry ends its edit");
            CheckStored(garage);
        } else {
            const std::size_t taken = field.Type(in);
            Check(field.characterCount() == countBefore + taken, "Type counts what it took");
            in = {};
        }
        CheckField(field);
    }
    Check(field.EndEdit(), "the plate entry ends its edit");
    CheckStored(garage);
    return 0;
}
