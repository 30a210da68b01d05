// Triggers: enter and exit per collider of a compound body, what the other side carries,
// and exits when one side goes away while they overlap.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "physics_fixture.h"

using engine::Vec3;
using Journal = std::vector<std::string>;

namespace {

class Triggers : public spoton_test::PhysicsFixture {
  protected:
    // A car: a body at the root, a "Body" and a "Cabin" collider on two children.
    engine::GameObject& Car(Vec3 position) {
        auto& car = Object("Car", position);
        car.SetTag("Player");
        car.AddComponent<engine::Rigidbody>();
        StaticBox("Body", Vec3(0), Vec3(1.8f, 0.6f, 4.0f), &car);
        StaticBox("Cabin", Vec3(0, 0.55f, -0.3f), Vec3(1.6f, 0.5f, 2.0f), &car);
        return car;
    }
};

TEST_F(Triggers, EachColliderOfACompoundBodyEntersAndExitsOnItsOwn) {
    pw.SetGravity(Vec3(0));
    auto& spot = Trigger("Spot", Vec3(0, 0, 10), Vec3(4, 2, 4));
    Spy(spot);
    auto& car = Car(Vec3(0));
    Spy(car);
    Spy(car.transform().Find("Body")->gameObject());
    Spy(car.transform().Find("Cabin")->gameObject());
    car.GetComponent<engine::Rigidbody>()->SetVelocity(Vec3(0, 0, 5));
    // The body's front (z + 2) reaches the spot (z 8) first, the cabin's (z + 0.7) later;
    // the cabin's rear (z - 1.3) leaves the spot (z 12) before the body's (z - 2).
    Step(200);
    EXPECT_EQ(journal, (Journal{
                           "Spot:enter:Body",
                           "Body:enter:Spot",
                           "Car:enter:Spot",
                           "Spot:enter:Cabin",
                           "Cabin:enter:Spot",
                           "Car:enter:Spot",
                           "Spot:exit:Cabin",
                           "Cabin:exit:Spot",
                           "Car:exit:Spot",
                           "Spot:exit:Body",
                           "Body:exit:Spot",
                           "Car:exit:Spot",
                       }));
}

TEST_F(Triggers, BodyStayingInsideEntersOnceEvenAsleep) {
    StaticBox("Ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    Spy(Trigger("Spot", Vec3(0, 0.5f, 0), Vec3(4, 1, 4)));
    auto& box = BodyBox("Box", Vec3(0, 0.6f, 0));
    Step(300);  // settles and falls asleep
    EXPECT_TRUE(box.GetComponent<engine::Rigidbody>()->IsSleeping());
    EXPECT_EQ(journal, (Journal{"Spot:enter:Box"}));
}

// Triggers along the road and what the car reads from each as it drives through.
struct TagRow {
    const char* tag;
    float z;
    bool active;
    const char* reason;
};

TEST_F(Triggers, TheOtherColliderCarriesItsObjectsTag) {
    const TagRow rows[] = {
        {"Coin", 5, true, "a pick-up"},
        {"Untagged", 10, true, "objects without a tag say so"},
        {"Checkpoint", 15, false, "an inactive trigger is not there"},
        {"ParkingSpot", 20, true, "the goal"},
    };
    pw.SetGravity(Vec3(0));
    for (const TagRow& r : rows) {
        auto& t = Trigger(r.tag, Vec3(0, 0, r.z), Vec3(3, 2, 1));
        t.SetTag(r.tag);
        t.SetActive(r.active);
    }
    auto& car = Object("Car", Vec3(0));
    car.AddComponent<engine::Rigidbody>().SetVelocity(Vec3(0, 0, 10));
    car.AddComponent<engine::BoxCollider>(Vec3(1.8f, 1, 4));
    auto& spy = Spy(car);
    Step(150);
    std::vector<std::string> expected;
    for (const TagRow& r : rows)
        if (r.active)
            expected.push_back(r.tag);
    EXPECT_EQ(spy.enterTags, expected);
}

// One side goes away while the box sits in the spot: only the side still there hears it.
struct GoneCase {
    const char* name;
    std::function<void(engine::GameObject& box, engine::GameObject& spot)> remove;
    Journal expected;
};

class TriggerGone : public spoton_test::PhysicsFixture,
                    public ::testing::WithParamInterface<GoneCase> {};

TEST_P(TriggerGone, ExitGoesToTheSideStillAlive) {
    const GoneCase& c = GetParam();
    pw.SetGravity(Vec3(0));
    auto& spot = Trigger("Spot", Vec3(0), Vec3(4, 2, 4));
    Spy(spot);
    auto& box = BodyBox("Box", Vec3(0));
    Spy(box);
    Step(2);
    ASSERT_EQ(journal, (Journal{"Spot:enter:Box", "Box:enter:Spot"}));
    journal.clear();
    c.remove(box, spot);
    Step(3);
    EXPECT_EQ(journal, c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Triggers, TriggerGone,
    ::testing::Values(
        GoneCase{"body destroyed", [](auto& box, auto&) { box.Destroy(); }, {"Spot:exit:Box"}},
        GoneCase{
            "body deactivated", [](auto& box, auto&) { box.SetActive(false); }, {"Spot:exit:Box"}},
        GoneCase{"body's collider disabled",
                 [](auto& box, auto&) {
                     box.template GetComponent<engine::BoxCollider>()->SetEnabled(false);
                 },
                 {"Spot:exit:Box"}},
        // The collider stays as a static one, and triggers do not see static colliders.
        GoneCase{"rigidbody disabled",
                 [](auto& box, auto&) {
                     box.template GetComponent<engine::Rigidbody>()->SetEnabled(false);
                 },
                 {"Spot:exit:Box"}},
        GoneCase{"trigger destroyed", [](auto&, auto& spot) { spot.Destroy(); }, {"Box:exit:Spot"}},
        GoneCase{"trigger deactivated",
                 [](auto&, auto& spot) { spot.SetActive(false); },
                 {"Box:exit:Spot"}},
        GoneCase{"trigger turned solid",
                 [](auto&, auto& spot) {
                     spot.template GetComponent<engine::BoxCollider>()->SetTrigger(false);
                 },
                 {"Box:exit:Spot", "Spot:hit:Box", "Box:hit:Spot"}}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ' || ch == '\'')
                ch = '_';
        return n;
    });

TEST_F(Triggers, ExitInsideACallbackDoesNotLeaveAHalfPair) {
    // The spot switches off whatever body enters; the car's two colliders enter in the
    // same step.
    struct Crusher : engine::Component {
        void OnTriggerEnter(engine::Collider& other) override {
            other.attachedRigidbody()->gameObject().SetActive(false);
        }
    };
    pw.SetGravity(Vec3(0));
    auto& spot = Trigger("Spot", Vec3(0), Vec3(10, 10, 10));
    spot.AddComponent<Crusher>();
    Spy(spot);
    auto& car = Object("Car", Vec3(0));
    car.AddComponent<engine::Rigidbody>();
    StaticBox("A", Vec3(-1, 0, 0), Vec3(1), &car);
    StaticBox("B", Vec3(1, 0, 0), Vec3(1), &car);
    Step(3);
    EXPECT_EQ(journal, (Journal{"Spot:enter:A", "Spot:exit:A"}))
        << "B left before its enter was delivered: neither enter nor exit";
}

}  // namespace

TEST_F(Triggers, ADestroyedCarMeetsNothingNewBeforeItIsRemoved) {
    // A level replaced between frames (a restart button): the old car, parked in the old
    // finish, is destroyed, and a fresh finish is made in the same place. The old car is
    // only removed at the end of the next frame; the steps of that frame must not let it
    // enter the fresh finish.
    StaticBox("Ground", Vec3(0, -0.5f, 0), Vec3(40, 1, 40));
    auto& oldSpot = Trigger("OldSpot", Vec3(0, 0.5f, 0), Vec3(5, 2, 6));
    auto& car = Car(Vec3(0, 0.35f, 0));
    Spy(car);
    Step(100);  // settles in the spot
    ASSERT_NE(std::find(journal.begin(), journal.end(), "Car:enter:OldSpot"), journal.end());
    journal.clear();

    car.Destroy();
    oldSpot.Destroy();
    Spy(Trigger("NewSpot", Vec3(0, 0.5f, 0), Vec3(5, 2, 6)));
    Step(1);  // one step with the old car still waiting for removal
    Step(2);
    EXPECT_EQ(journal, Journal{}) << "the old car took part in a step after it was destroyed";

    auto& fresh = Car(Vec3(0, 0.35f, -6));
    Spy(fresh);
    fresh.GetComponent<engine::Rigidbody>()->SetVelocity(Vec3(0, 0, 4));
    Step(150);
    EXPECT_NE(std::find(journal.begin(), journal.end(), "NewSpot:enter:Body"), journal.end())
        << "a fresh car still enters the fresh spot";
}
