#pragma once
// A component that writes the physics events it receives into a shared journal as
// "receiver:enter:other", "receiver:exit:other" and "receiver:hit:other" (object names),
// and keeps a copy of every Collision.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"

namespace spoton_test {

class PhysicsSpy : public engine::Component {
  public:
    explicit PhysicsSpy(std::vector<std::string>& journal) : journal_(journal) {}

    void OnTriggerEnter(engine::Collider& other) override {
        Note("enter", other.gameObject().name());
        enterTags.push_back(other.gameObject().tag());
    }
    void OnTriggerExit(engine::Collider& other) override {
        Note("exit", other.gameObject().name());
    }
    void OnCollisionEnter(const engine::Collision& collision) override {
        Note("hit", collision.gameObject().name());
        collisions.push_back(collision);
    }

    std::vector<engine::Collision> collisions;  // every collision received, in order
    std::vector<std::string> enterTags;         // tag of each trigger enter's other side

  private:
    void Note(const char* what, const std::string& other) {
        journal_.push_back(gameObject().name() + ":" + what + ":" + other);
    }
    std::vector<std::string>& journal_;
};

}  // namespace spoton_test
