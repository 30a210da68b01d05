#pragma once
// Weak references to scene objects and components.
//
// Every GameObject and Component owns a LifeToken. A Ref<T> keeps the token alive and
// answers null once the thing it points at has been removed (destroyed objects are
// removed at the end of the frame in which Destroy was called). Game code keeps Refs
// wherever a pointer may outlive its target: controller references, listeners,
// objects held across scene loads.

#include <memory>

#include "engine/core/assert.h"

namespace engine {

struct LifeToken {
    bool alive = true;
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // T must offer lifeToken() (GameObject and Component do).
    Ref(T* target) : ptr_(target), token_(target ? target->lifeToken() : nullptr) {}
    template <class U>
    Ref(const Ref<U>& other) : ptr_(other.get()), token_(other.get() ? other.token() : nullptr) {}

    // The target, or null when empty or already removed.
    T* get() const { return (token_ && token_->alive) ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const {
        T* p = get();
        SPOTON_ASSERT(p != nullptr, "used a Ref whose target is empty or destroyed");
        return p;
    }
    T& operator*() const { return *operator->(); }
    const std::shared_ptr<LifeToken>& token() const { return token_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

  private:
    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> token_;
};

}  // namespace engine
