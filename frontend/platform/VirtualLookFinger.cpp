/*
 * Feeds per-frame motion to the engine's touch input as one finger, which feed() puts down, moves
 * and lifts after enough idle time.
 */
#include "frontend/platform/VirtualLookFinger.h"

#include "engine/ui/Input.h"

void VirtualLookFinger::feed(engine::Vec2 pixels, const engine::Rect& area, float dt) {
    if (area.width() <= 0 || area.height() <= 0) return;
    if (pixels == engine::Vec2(0)) {
        idle_ += dt;
        if (down_ && idle_ >= kRestSeconds) release();
        return;
    }
    idle_ = 0;
    const engine::Vec2 next = position_ + pixels;
    // Keep a margin so the finger never slides off the area and ends the drag.
    const engine::Vec2 margin = area.size() * 0.1f;
    const engine::Rect inside{area.min + margin, area.max - margin};
    // Lifting here lets the next branch put the finger down at the centre in the same call. On an
    // area 0..100 wide, 85 + 10 = 95 passes 90, so it restarts at 50.
    if (down_ && !inside.contains(next)) release();
    if (!down_) {
        position_ = area.center();
        input_.touchDown(kFinger, position_);
        down_ = true;
        return;
    }
    position_ = next;
    input_.touchMove(kFinger, position_);
}

void VirtualLookFinger::release() {
    if (!down_) return;
    input_.touchUp(kFinger, position_);
    down_ = false;
}
