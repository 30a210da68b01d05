// Order of component callbacks: creation, activation, templates, destruction, scenes.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/object_template.h"
#include "spy_component.h"

using spoton_test::SpyComponent;
using Journal = std::vector<std::string>;

namespace {

engine::GameObject& MakeSpy(engine::Engine& e, Journal& j, const std::string& label,
                            engine::Transform* parent = nullptr) {
    auto& obj = e.scenes().active().CreateObject(label, parent);
    obj.AddComponent<SpyComponent>(j, label);
    return obj;
}

}  // namespace

TEST(Lifecycle, FirstFrameRunsStartThenPhysicsThenUpdateThenLate) {
    Journal j;  // outlives the engine: components write to it when destroyed
    engine::Engine e;
    MakeSpy(e, j, "A");
    EXPECT_EQ(j, (Journal{"A:create", "A:enable"})) << "creation callbacks run at once";
    j.clear();
    // 20 ms of real time holds exactly one physics step.
    e.Tick(20'000'000);
    EXPECT_EQ(j, (Journal{"A:start", "A:physics", "A:update", "A:late"}));
    j.clear();
    e.Tick(10'000'000);  // 10 ms: no physics step this frame
    EXPECT_EQ(j, (Journal{"A:update", "A:late"}));
}

TEST(Lifecycle, ComponentsRunInCreationOrderEachPhase) {
    Journal j;  // outlives the engine: components write to it when destroyed
    engine::Engine e;
    MakeSpy(e, j, "A");
    MakeSpy(e, j, "B");
    j.clear();
    e.Tick(20'000'000);
    EXPECT_EQ(j, (Journal{"A:start", "B:start", "A:physics", "B:physics", "A:update", "B:update",
                          "A:late", "B:late"}));
}

TEST(Lifecycle, AComponentThatStartsLateStillRunsInCreationOrder) {
    Journal j;
    engine::Engine e;
    engine::GameObject& a = MakeSpy(e, j, "A");
    a.SetActive(false);  // made first, started last
    engine::GameObject& b = MakeSpy(e, j, "B");
    MakeSpy(e, j, "C");
    e.Tick(20'000'000);
    j.clear();
    a.SetActive(true);
    b.SetActive(false);
    e.Tick(20'000'000);
    EXPECT_EQ(j, (Journal{"A:enable", "B:disable", "A:start", "A:physics", "C:physics", "A:update",
                          "C:update", "A:late", "C:late"}));
    j.clear();
    b.SetActive(true);  // started before: back in its own place
    e.Tick(20'000'000);
    EXPECT_EQ(j, (Journal{"B:enable", "A:physics", "B:physics", "C:physics", "A:update", "B:update",
                          "C:update", "A:late", "B:late", "C:late"}));
}

namespace {
// Overrides OnUpdate alone; the World passes it by in the other per-frame phases.
class UpdateOnly : public engine::Component {
  public:
    explicit UpdateOnly(Journal& j) : j_(j) {}
    void OnUpdate() override { j_.push_back(gameObject().name() + ":update"); }

  private:
    Journal& j_;
};
// Inherits UpdateOnly's OnUpdate and adds OnLateUpdate.
class UpdateAndLate : public UpdateOnly {
  public:
    explicit UpdateAndLate(Journal& j) : UpdateOnly(j), j_(j) {}
    void OnLateUpdate() override { j_.push_back(gameObject().name() + ":late"); }

  private:
    Journal& j_;
};
}  // namespace

// Components that override only some per-frame callbacks get exactly those, frame after
// frame, in creation order with the others, including components added after the World
// learnt which ones are idle, and ones enabled again after a pause.
TEST(Lifecycle, PartialOverridesGetTheirCallbacksInOrderEveryFrame) {
    Journal j;
    engine::Engine e;
    auto& scene = e.scenes().active();
    scene.CreateObject("U").AddComponent<UpdateOnly>(j);
    MakeSpy(e, j, "S");
    e.Tick(20'000'000);
    auto& ul = scene.CreateObject("UL").AddComponent<UpdateAndLate>(j);
    j.clear();
    e.Tick(20'000'000);
    e.Tick(20'000'000);
    const Journal frame{"S:physics", "U:update", "S:update", "UL:update", "S:late", "UL:late"};
    Journal expected = frame;
    expected.insert(expected.end(), frame.begin(), frame.end());
    EXPECT_EQ(j, expected);

    ul.SetEnabled(false);
    e.Tick(20'000'000);
    ul.SetEnabled(true);
    j.clear();
    e.Tick(20'000'000);
    EXPECT_EQ(j, frame);
}

TEST(Lifecycle, TemplateCallbacksWaitUntilTheTreeIsBuilt) {
    Journal j;  // outlives the engine: components write to it when destroyed
    engine::Engine e;
    int fieldSeenAtCreate = -1;
    struct Reader : engine::Component {
        int field = 0;
        int* seen = nullptr;
        void OnCreate() override { *seen = field; }
    };
    auto tmpl = engine::MakeTemplate("Car", [&](engine::GameObject& root) {
        root.AddComponent<SpyComponent>(j, "root");
        auto& child = root.scene().CreateObject("Wheel", &root.transform());
        child.AddComponent<SpyComponent>(j, "wheel");
        j.push_back("built");
        auto& r = root.AddComponent<Reader>();
        r.seen = &fieldSeenAtCreate;
        r.field = 42;  // set after AddComponent, as scene set-up code does
    });
    engine::GameObject& car = tmpl->Create(e);
    EXPECT_EQ(car.name(), "Car");
    EXPECT_EQ(j, (Journal{"built", "root:create", "root:enable", "wheel:create", "wheel:enable"}));
    EXPECT_EQ(fieldSeenAtCreate, 42);
}

TEST(Lifecycle, InactiveObjectsWaitForActivationAndDisableOnDeactivation) {
    Journal j;  // outlives the engine: components write to it when destroyed
    engine::Engine e;
    auto& panel = e.scenes().active().CreateObject("Panel");
    panel.SetActive(false);
    auto& label = MakeSpy(e, j, "Label", &panel.transform());
    label.GetComponent<SpyComponent>()->notePhysics = false;
    EXPECT_FALSE(label.activeInHierarchy());
    EXPECT_TRUE(j.empty()) << "no callbacks while the parent is inactive";
    e.Tick();
    EXPECT_TRUE(j.empty()) << "no start or update while inactive";

    panel.SetActive(true);
    EXPECT_EQ(j, (Journal{"Label:create", "Label:enable"}));
    j.clear();
    e.Tick();
    EXPECT_EQ(j, (Journal{"Label:start", "Label:update", "Label:late"}));
    j.clear();
    panel.SetActive(false);
    EXPECT_EQ(j, (Journal{"Label:disable"}));
    j.clear();
    panel.SetActive(true);
    EXPECT_EQ(j, (Journal{"Label:enable"})) << "created once, enabled again";
}

TEST(Lifecycle, DisabledComponentIsCreatedButNotEnabledOrUpdated) {
    Journal j;  // outlives the engine: components write to it when destroyed
    engine::Engine e;
    auto& obj = e.scenes().active().CreateObject("X");
    {
        engine::Scene::ConstructionScope scope(e.scenes().active());
        auto& spy = obj.AddComponent<SpyComponent>(j, "X");
        spy.SetEnabled(false);
        spy.notePhysics = false;
    }
    EXPECT_EQ(j, (Journal{"X:create"}));
    j.clear();
    e.Tick();
    EXPECT_TRUE(j.empty());
    obj.GetComponent<SpyComponent>()->SetEnabled(true);
    e.Tick();
    EXPECT_EQ(j, (Journal{"X:enable", "X:start", "X:update", "X:late"}));
}

TEST(Lifecycle, DestroyTakesEffectAtEndOfFrameForTheWholeTree) {
    Journal j;  // outlives the engine: components write to it when destroyed
    engine::Engine e;
    auto& parent = MakeSpy(e, j, "P");
    MakeSpy(e, j, "C", &parent.transform());
    e.Tick();
    j.clear();

    engine::Ref<engine::GameObject> ref(&parent);
    parent.Destroy();
    EXPECT_TRUE(ref) << "still readable until the end of the frame";
    EXPECT_EQ(e.world().Find("C"), nullptr) << "destroyed objects are not found any more";
    e.Tick();
    EXPECT_EQ(j, (Journal{"P:disable", "C:disable", "P:destroy", "C:destroy"}))
        << "no update after Destroy; disable and destroy at the end of the frame";
    EXPECT_FALSE(ref);
    EXPECT_TRUE(e.world().objects().empty());
}

TEST(Lifecycle, DestroyingAChildDetachesItFromItsLiveParent) {
    Journal j;  // outlives the engine: components write to it when destroyed
    engine::Engine e;
    auto& parent = e.scenes().active().CreateObject("P");
    auto& child = e.scenes().active().CreateObject("C", &parent.transform());
    child.Destroy();
    e.Tick();
    EXPECT_TRUE(parent.transform().children().empty());
}

TEST(Lifecycle, FindByNameTagAndPath) {
    engine::Engine e;
    auto& scene = e.scenes().active();
    auto& car = scene.CreateObject("Car");
    car.SetTag("Player");
    auto& body = scene.CreateObject("Body", &car.transform());
    scene.CreateObject("Door", &body.transform()).SetActive(false);
    scene.CreateObject("Car");

    EXPECT_EQ(e.world().Find("Car"), &car) << "first in creation order";
    EXPECT_EQ(e.world().FindAll("Car").size(), 2u);
    EXPECT_EQ(e.world().FindWithTag("Player"), &car);
    EXPECT_EQ(e.world().Find("Door"), nullptr) << "inactive objects are skipped by default";
    EXPECT_NE(e.world().Find("Door", true), nullptr);
    ASSERT_NE(car.transform().Find("Body/Door"), nullptr);
    EXPECT_EQ(car.transform().Find("Body/Nope"), nullptr);
}
