/*
 * Capture walks from a transform up its parents and stores one link per level; Check walks the
 * chain again and compares it link by link. Check stores nothing, so each call compares against
 * the last Capture.
 */
#include "engine/physics/pose_watch.h"

#include "engine/core/transform.h"

namespace engine {

void PoseWatch::Capture(const Transform& from, const Transform* stop) {
    count_ = 0;
    rest_.clear();
    for (const Transform* t = &from; t && t != stop; t = t->parent()) {
        t->MarkWatched();
        const Link link{t, t->localPosition(), t->localRotation(), t->localScale(), t->editStamp()};
        if (count_ == 0)
            first_ = link;
        else
            rest_.push_back(link);
        ++count_;
    }
}

PoseWatch::Change PoseWatch::Check(const Transform& from, const Transform* stop) const {
    if (count_ == 0)
        return Change::Reparented;
    Change change = Change::None;
    std::size_t i = 0;
    const Transform* t = &from;
    for (; t && t != stop; t = t->parent(), ++i) {
        if (i >= count_ || At(i).transform != t)
            return Change::Reparented;
        const Link& l = At(i);
        if (l.stamp == t->editStamp())
            continue;
        // Moved is only noted and the walk goes on, because a link further up may still show a
        // different parent, and Reparented outranks Moved. A new stamp with equal values leaves
        // the result as it was.
        if (l.position != t->localPosition() || l.rotation != t->localRotation() ||
            l.scale != t->localScale())
            change = Change::Moved;
    }
    // Ran off the root without meeting `stop`: no longer under it.
    if (i != count_ || (stop && !t))
        return Change::Reparented;
    return change;
}

}  // namespace engine
