#pragma once
// The order the UI is drawn in, which is also the order hit tests read backwards: root
// objects in creation order, each followed depth-first by its children in the order they
// were attached. Later objects are drawn on top of earlier ones, so a child covers its
// parent and a panel created after the HUD covers the HUD.
//
// Only UI objects that can be seen are listed: objects with a UiRect, of a live scene
// (not one still loading), not being destroyed, active in the hierarchy. An object
// without a UiRect is not listed but its children still are (in the same place). Root
// objects whose UiRect is marked onTop come after all others, in creation order.

#include <vector>

namespace engine {

class GameObject;
class World;

class UiDrawOrder {
  public:
    // The UI objects to draw, back to front.
    static std::vector<GameObject*> Collect(const World& world);
    // The same into `out` (emptied first), for callers that keep one list every frame.
    static void Collect(const World& world, std::vector<GameObject*>& out);
};

}  // namespace engine
