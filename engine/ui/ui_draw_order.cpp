/*
 * Builds the back-to-front list in up to two passes over the world's objects: ordinary roots
 * first, then the onTop ones. Visit expands each chosen root into its subtree.
 */
#include "engine/ui/ui_draw_order.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/ui/ui_rect.h"

namespace engine {
namespace {

void Visit(GameObject& object, std::vector<GameObject*>& out) {
    // Returning here drops the whole subtree, not just this object.
    if (!object.activeInHierarchy() || object.isPendingDestroy())
        return;
    if (object.GetComponent<UiRect>())
        out.push_back(&object);
    for (Transform* child : object.transform().children())
        Visit(child->gameObject(), out);
}

}  // namespace

std::vector<GameObject*> UiDrawOrder::Collect(const World& world) {
    std::vector<GameObject*> out;
    Collect(world, out);
    return out;
}

void UiDrawOrder::Collect(const World& world, std::vector<GameObject*>& out) {
    out.clear();
    bool anyOnTop = false;
    for (const auto& object : world.objects()) {
        // Children are skipped because Visit reaches them through their root; taking them here
        // would list them twice.
        if (object->transform().parent() || !object->scene().live())
            continue;
        const UiRect* rect = object->GetComponent<UiRect>();
        if (rect && rect->onTop) {
            // Only noted for the second pass: roots A, B (onTop) and C come out as A, C, B.
            anyOnTop = true;
            continue;
        }
        Visit(*object, out);
    }
    if (!anyOnTop)
        return;
    for (const auto& object : world.objects()) {
        if (object->transform().parent() || !object->scene().live())
            continue;
        const UiRect* rect = object->GetComponent<UiRect>();
        if (rect && rect->onTop)
            Visit(*object, out);
    }
}

}  // namespace engine
