// Two engines in one process share nothing: each has its own libraries (materials,
// sprites, sounds, lamp materials), its own cameras and its own routines' frames, so a
// change in one is never seen in the other and a new engine starts from nothing.
#include <memory>
#include <string>
#include <utility>

#include "content/audio/sound_bank.h"
#include "content/look/catalogue.h"
#include "content/look/materials.h"
#include "content/scenes/scene_registry.h"
#include "content/setup/game_modules.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/device/recording_platform.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/render/lamp_switch.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_library.h"
#include "game/customization/car_custom_manager.h"
#include "game/garage/main_menu.h"
#include "game/progress/progress_store.h"

#include <gtest/gtest.h>

namespace {

// A whole game's engine: store, device, modules and scenes, as the fixtures make one.
std::unique_ptr<engine::Engine> GameEngine(uint64_t seed) {
    auto e = std::make_unique<engine::Engine>(seed);
    e->Provide<engine::Prefs>(engine::Prefs::OpenInMemory());
    e->Provide<engine::Device>(
        std::make_unique<engine::Device>(std::make_unique<engine::RecordingPlatform>()));
    content::InstallGameModules(*e);
    content::RegisterScenes(e->scenes());
    return e;
}

void EnterGarage(engine::Engine& e) {
    e.scenes().LoadNow(e.scenes().BuildIndexOf("Garage"));
    e.Tick();
}

TEST(TwoEngines, ShareNoLibraryListOrLook) {
    engine::Log::SetEchoToStderr(false);
    auto a = GameEngine(1);
    EnterGarage(*a);
    game::CarCustomManager* shopA = game::CarCustomManager::Instance(*a);
    ASSERT_TRUE(shopA && !shopA->CarMat.empty());
    const engine::Color red = shopA->CarMat[0]->mainColor();
    shopA->CarMat[0]->SetMainColor(engine::Color::Green());
    content::look::Shared(*a, "Only in A", engine::Color{0.1f, 0.2f, 0.9f, 1.0f});
    engine::SpriteLibrary::Of(*a).Register("Only in A",
                                           std::make_shared<engine::Texture>("A", 1, 1));
    const engine::MaterialRef lampA = engine::LampSwitch::MaterialFor(*a, engine::Color::Red());
    ASSERT_GT(content::SoundBank::Of(*a).readyCount(), 0) << "the garage asked for its clips";

    // A second engine while the first still runs its garage.
    auto b = GameEngine(2);
    EXPECT_FALSE(content::look::Exists(*b, "Only in A"));
    EXPECT_EQ(engine::SpriteLibrary::Of(*b).Find("Only in A"), nullptr);
    EXPECT_EQ(content::SoundBank::Of(*b).readyCount(), 0) << "no clip made yet";
    EXPECT_EQ(engine::Camera::Main(b->world()), nullptr) << "no camera of A's";
    EXPECT_NE(engine::LampSwitch::MaterialFor(*b, engine::Color::Red()), lampA);

    EnterGarage(*b);
    game::CarCustomManager* shopB = game::CarCustomManager::Instance(*b);
    ASSERT_TRUE(shopB && !shopB->CarMat.empty());
    EXPECT_NE(shopB->CarMat[0], shopA->CarMat[0]) << "each engine's own material";
    EXPECT_EQ(shopB->CarMat[0]->mainColor(), red) << "untouched by the change in A";
    EXPECT_EQ(shopA->CarMat[0]->mainColor(), engine::Color::Green());
    engine::Camera* cameraB = engine::Camera::Main(b->world());
    ASSERT_NE(cameraB, nullptr);
    EXPECT_EQ(&cameraB->engine(), b.get());
    EXPECT_EQ(&engine::Camera::Main(a->world())->engine(), a.get());

    // Both run on, routines and all (the garage's indicator waits its seconds), and the
    // first may go before the second.
    for (int i = 0; i < 150; ++i) {
        a->Tick();
        b->Tick();
    }
    a.reset();
    b->RunFor(1.0);
    EXPECT_EQ(engine::Camera::Main(b->world()), cameraB);
    EXPECT_TRUE(game::MainMenu::Instance(*b));
    engine::Log::SetEchoToStderr(true);
}

// The car the player drives wears the same look whether a level was loaded first or the
// garage was (the materials are made wearing the saved look, whoever makes them).
TEST(FirstLook, TheDrivingCarLooksTheSameWhicheverSceneCameFirst) {
    engine::Log::SetEchoToStderr(false);
    struct Worn {
        engine::Color color;
        std::string texture, rims;
    };
    auto drive = [](bool garageFirst, int paint, int rims) {
        auto e = GameEngine(7);
        game::ProgressStore store(e->Get<engine::Prefs>());
        store.RunFirstRunSeeding(nullptr);
        store.SetInt("Color0", paint);
        store.SetInt("Rims0", rims);
        if (garageFirst)
            EnterGarage(*e);
        e->scenes().LoadNow(e->scenes().BuildIndexOf("GamePlay"));
        e->Tick();
        Worn worn;
        const engine::GameObject* body = e->world().Find("Body");
        const auto* r = body ? body->GetComponent<engine::MeshRenderer>() : nullptr;
        if (!r || !r->material)
            return worn;
        worn.color = r->material->mainColor();
        worn.texture = r->material->mainTexture() ? r->material->mainTexture()->name() : "";
        const engine::GameObject* wheel = e->world().Find("WheelFL");
        // The wheel draws its tyre and rim as one mesh, in the rims' material.
        const auto* rr = wheel ? wheel->GetComponent<engine::MeshRenderer>() : nullptr;
        if (rr && rr->material && rr->material->mainTexture())
            worn.rims = rr->material->mainTexture()->name();
        return worn;
    };
    for (auto [paint, rims] : {std::pair{0, 0}, std::pair{5, 3}}) {
        SCOPED_TRACE(paint);
        const Worn direct = drive(false, paint, rims), viaGarage = drive(true, paint, rims);
        EXPECT_EQ(direct.color, content::look::Paints()[std::size_t(paint)].color);
        EXPECT_EQ(direct.texture, "Body0");
        EXPECT_EQ(direct.rims, content::look::Rims()[std::size_t(rims)].name);
        EXPECT_EQ(viaGarage.color, direct.color);
        EXPECT_EQ(viaGarage.texture, direct.texture);
        EXPECT_EQ(viaGarage.rims, direct.rims);
    }
    engine::Log::SetEchoToStderr(true);
}

}  // namespace
