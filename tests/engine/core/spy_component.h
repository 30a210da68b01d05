#pragma once
// A component that writes every callback it receives into a shared journal, so tests can
// check the order in which the engine calls components.

#include <string>
#include <vector>

#include "engine/core/component.h"

namespace spoton_test {

class SpyComponent : public engine::Component {
  public:
    SpyComponent(std::vector<std::string>& journal, std::string label)
        : journal_(journal), label_(std::move(label)) {}

    // When set, per-frame entries (update, late, physics) are left out.
    bool quietUpdates = false;
    // When cleared, physics steps are left out (their count depends on frame lengths).
    bool notePhysics = true;

    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnPhysicsStep() override {
        if (notePhysics && !quietUpdates)
            Note("physics");
    }
    void OnUpdate() override {
        if (!quietUpdates)
            Note("update");
    }
    void OnLateUpdate() override {
        if (!quietUpdates)
            Note("late");
    }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }

  private:
    void Note(const char* what) { journal_.push_back(label_ + ":" + what); }
    std::vector<std::string>& journal_;
    std::string label_;
};

}  // namespace spoton_test
