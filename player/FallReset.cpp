/*
 * Remembers position and rotation on the first update and restores both on a later one that finds
 * the player under `lowestY`; standing exactly at that height does not count.
 */
#include "player/FallReset.h"

#include "engine/core/World.h"

void FallReset::update() {
    engine::Transform& t = transform();
    if (!marked_) {
        marked_ = true;
        startPosition_ = t.position();
        startRotation_ = t.rotation();
        return;
    }
    if (t.position().y >= lowestY) return;
    t.setPosition(startPosition_);
    t.setRotation(startRotation_);
    world().log().info("player: fell out of the level, back on the start mark");
}

void FallReset::describe(engine::Description<FallReset>& d) {
    d.field("lowestY", &FallReset::lowestY);
}
