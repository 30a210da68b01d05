// The scene list, asynchronous loads and objects kept alive across loads.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "spy_component.h"

using spoton_test::SpyComponent;
using Journal = std::vector<std::string>;

namespace {

// Gives each test a new engine with Splash at build index 0 and Garage at index 1. Nothing is
// loaded yet: the registered functions run when a test loads their scene.
struct Scenes : ::testing::Test {
    Journal j;  // outlives the engine: components write to it when destroyed
    engine::Engine e;
    void SetUp() override {
        // The echo setting is shared by the whole process, so TearDown has to switch it back on
        // for the tests that follow.
        engine::Log::SetEchoToStderr(false);
        // "Splash": one object kept alive, one that goes with the scene.
        e.scenes().Register({"Splash", {[this](engine::Scene& s) {
                                 s.CreateObject("Initilizer").AddComponent<SpyComponent>(j, "init");
                                 s.CreateObject("Logo").AddComponent<SpyComponent>(j, "logo");
                             }}});
        // "Garage": built in three steps.
        auto step = [this](const char* name) {
            // The inner lambda runs long after step() has returned, so it copies the name pointer;
            // that is enough because the names are string literals. The fixture itself outlives
            // the engine's use of it.
            return [this, name](engine::Scene& s) {
                s.CreateObject(name).AddComponent<SpyComponent>(j, name);
                // Noted after the component was added, yet "a:create" appears in the journal only
                // after the switch: building a scene does not yet call its components.
                j.push_back(std::string("built ") + name);
            };
        };
        e.scenes().Register({"Garage", {step("a"), step("b"), step("c")}});
    }
    void TearDown() override { engine::Log::SetEchoToStderr(true); }
};

}  // namespace

// Indices follow the order of registration. An unknown name or an index past the end gives a null
// operation and leaves no load under way.
TEST_F(Scenes, BuildIndexAndNameLookup) {
    EXPECT_EQ(e.scenes().BuildIndexOf("Splash"), 0);
    EXPECT_EQ(e.scenes().BuildIndexOf("Garage"), 1);
    EXPECT_EQ(e.scenes().BuildIndexOf("Nowhere"), -1);
    EXPECT_EQ(e.scenes().LoadAsync("Nowhere"), nullptr);
    EXPECT_EQ(e.scenes().LoadAsync(7), nullptr);
    EXPECT_FALSE(e.scenes().loading());
}

TEST_F(Scenes, AsyncLoadBuildsOverFramesThenSwitches) {
    e.scenes().LoadNow(0);
    // Per-frame entries would depend on how many frames the load takes; silencing them lets the
    // whole journal be compared exactly.
    for (const char* name : {"Logo", "Initilizer"})
        e.world().Find(name)->GetComponent<SpyComponent>()->quietUpdates = true;
    // One frame lets the entries of a first frame, such as "start", arrive before the journal is
    // emptied.
    e.Tick();
    j.clear();

    auto op = e.scenes().LoadAsync(1);
    ASSERT_NE(op, nullptr);
    std::vector<float> progress;
    int frames = 0;
    // The limit of 10 turns a load that never ends into a failed count instead of a hang.
    while (!op->isDone() && frames < 10) {
        e.Tick();
        ++frames;
        progress.push_back(op->progress());
        if (!op->isDone()) {
            EXPECT_EQ(e.scenes().active().name(), "Splash") << "old scene runs while building";
            EXPECT_EQ(e.world().Find("a"), nullptr) << "the new scene's objects are not live yet";
        }
    }
    EXPECT_EQ(frames, 4) << "three build steps, then the switch";
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(e.scenes().active().name(), "Garage");
    EXPECT_EQ(e.scenes().active().buildIndex(), 1);
    // Order of the switch: all old objects are disabled before the first is destroyed, and only
    // then is each new object created and enabled, in the order it was built.
    EXPECT_EQ(j, (Journal{"built a", "built b", "built c", "init:disable", "logo:disable",
                          "init:destroy", "logo:destroy", "a:create", "a:enable", "b:create",
                          "b:enable", "c:create", "c:enable"}));
}

TEST_F(Scenes, KeptAliveObjectsSurviveLoads) {
    e.scenes().LoadNow(0);
    engine::GameObject* init = e.world().Find("Initilizer");
    auto& child = e.scenes().active().CreateObject("Child", &init->transform());
    e.scenes().KeepAlive(child);  // keeps the whole hierarchy from its root
    // Tells whether the object still lives after the loads, which the raw pointer could not do
    // without being read when it may dangle.
    engine::Ref<engine::GameObject> ref(init);
    e.scenes().LoadNow(1);
    // Going back to Splash runs its build function again, which is why a second "Initilizer" joins
    // the kept one while "Logo" exists just once.
    e.scenes().LoadNow(0);
    EXPECT_TRUE(ref);
    EXPECT_NE(e.world().Find("Child"), nullptr);
    EXPECT_EQ(e.world().FindAll("Logo").size(), 1u) << "the splash's own objects were rebuilt";
    EXPECT_EQ(e.world().FindAll("Initilizer").size(), 2u)
        << "the kept one and the new scene's own copy";
}

TEST_F(Scenes, ANewerLoadReplacesOneStillBuilding) {
    e.scenes().LoadNow(0);
    e.scenes().LoadAsync(1);
    e.Tick();  // one step of the garage built
    auto op = e.scenes().LoadAsync(0);
    while (!op->isDone())
        e.Tick();
    EXPECT_EQ(e.scenes().active().name(), "Splash");
    EXPECT_EQ(e.world().Find("a"), nullptr);
    // Find() gives null for objects of a scene still being built, so its answer alone would not
    // show that "a" is gone. The walk over the object list covers that.
    for (const auto& o : e.world().objects())
        EXPECT_NE(o->name(), "a") << "half-built scene freed";
}
