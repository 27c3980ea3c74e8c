/*
 * Enabling the component starts a routine that alternates a wait with one step of the highlight.
 * The index i_ is shared by both: the routine resets it and step() advances it.
 */
#include "app/FootprintsBlinking.h"

#include "engine/core/SceneObject.h"
#include "engine/data/ReadContext.h"

void FootprintsBlinking::onEnable() {
    startRoutine(Blinking(), "Blinking");
}

// The wait comes first, so the highlight stays where it was for one delay before it takes pair 0.
engine::Routine FootprintsBlinking::Blinking() {
    i_ = 0;
    while (object().activeInHierarchy()) {
        co_await wait(delay);
        step();
    }
}

void FootprintsBlinking::step() {
    // Wrapping happens before use, not after the increment: with three pairs i_ reads 3 after the
    // last one and becomes 0 on the next step.
    if (i_ >= static_cast<int>(footprints.size())) i_ = 0;
    if (footprints.empty() || !highlightedFootstep) return;
    const engine::SceneObject* pair = footprints[static_cast<size_t>(i_)];
    for (size_t side = 0; side < 2; ++side) {
        // A missing pair or print is skipped, yet i_ still advances, so a gap costs one beat and
        // does not stop the trail.
        if (!pair || pair->childCount() <= side || highlightedFootstep->childCount() <= side)
            continue;
        const engine::Transform& from = pair->child(side).transform();
        engine::Transform& to = highlightedFootstep->child(side).transform();
        to.setPositionAndRotation(from.position() + engine::Vec3(0, kLift, 0), from.rotation());
        to.setLocalScale(from.localScale());
    }
    ++i_;
}

void FootprintsBlinking::check(engine::ReadContext& ctx) {
    if (delay <= 0) ctx.fieldError("delay", "must be above 0 seconds");
}

void FootprintsBlinking::describe(engine::Description<FootprintsBlinking>& d) {
    d.field("footprints", &FootprintsBlinking::footprints)
        .field("highlightedFootstep", &FootprintsBlinking::highlightedFootstep)
        .field("delay", &FootprintsBlinking::delay)
        .validate(&FootprintsBlinking::check);
}
