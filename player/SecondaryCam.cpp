/*
 * Resizes a camera's viewport between two rectangles and counts a level timer down, each in its
 * own routine. `resize` picks the target and starts `change`, which moves `StartY`, `Width` and
 * `Height` frame by frame and passes them to the camera and to the button's anchors. Those fields
 * persist between changes, so a reversal starts from the current size.
 */
#include "player/SecondaryCam.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {
constexpr const char* kGrow = "grow";
constexpr const char* kShrink = "shrink";
constexpr const char* kCountdown = "countdown";
}  // namespace

void SecondaryCam::onEnable() {
    if (expand) {
        expandLife_ = expand->lifeToken();
        expand->object().setActive(true);
        placeButton();
    }
    if (levelTime > 0) startRoutine(countdown(), kCountdown);
}

void SecondaryCam::onDisable() {
    // As a scene is torn down the button may go before the window.
    if (expand && expandLife_ && *expandLife_) expand->object().setActive(false);
}

void SecondaryCam::resize() {
    // Needed before each start: a finished change leaves this false, and the next loop would not
    // run.
    continueLoop = true;
    if (isExpanded) {
        isExpanded = false;
        if (expand) expand->setSprite(min);
        // Growing and shrinking write the same fields, so the opposite routine must stop before
        // the new one starts.
        stopRoutine(kGrow);
        startRoutine(change(kSmall, "minimize"), kShrink);
    } else {
        isExpanded = true;
        if (expand) expand->setSprite(max);
        stopRoutine(kShrink);
        startRoutine(change(kLarge, "maximize"), kGrow);
    }
}

engine::Routine SecondaryCam::change(engine::Vec4 target, const char* line) {
    co_await endOfFrame();
    t = 0;
    // Once a change, not once a frame: the log is a short ring and would lose its warnings.
    world().log().info(line);
    while (continueLoop) {
        t += kSpeed * world().time().deltaTime();
        const float f = std::clamp(t, 0.0f, 1.0f);
        // At 60 frames a second `t` is 0.0083 on the first frame, so a width growing from 0.3 to
        // 0.5 moves to about 0.3017, then to about 0.305 on the second.
        StartY += (target.y - StartY) * f;
        Width += (target.z - Width) * f;
        Height += (target.w - Height) * f;
        if (Cam) Cam->setViewport({0, StartY, Width, Height});
        placeButton();
        co_await endOfFrame();
        // Testing the width is enough: all three values have the same 0.2 to travel and shrink
        // their gap by the same fraction.
        if (std::abs(Width - target.z) < kDone) {
            continueLoop = false;
            StartY = target.y;
            Width = target.z;
            Height = target.w;
            if (Cam) Cam->setViewport(target);
            placeButton();
        }
    }
}

void SecondaryCam::placeButton() {
    if (!expand || !expandLife_ || !*expandLife_) return;
    if (auto* rect = expand->object().getComponent<engine::RectTransform>())
        rect->setAnchors({Width, StartY}, {Width, StartY});
}

engine::Routine SecondaryCam::countdown() {
    // A timer of 3 reads 2 after one second and 0 after three. The field is read afresh each time
    // round, so `setLevelTimer` also changes a running countdown.
    co_await wait(1);
    while (levelTime > 0) {
        --levelTime;
        co_await wait(1);
    }
    // Reaching 0 ends the countdown and nothing else: the level goes on as it was.
}

void SecondaryCam::describe(engine::Description<SecondaryCam>& d) {
    d.field("Cam", &SecondaryCam::Cam)
        .field("expand", &SecondaryCam::expand)
        .field("max", &SecondaryCam::max)
        .field("min", &SecondaryCam::min)
        .field("isExpanded", &SecondaryCam::isExpanded)
        .field("levelTime", &SecondaryCam::levelTime)
        .op("resize", &SecondaryCam::resize)
        .op("setLevelTimer", &SecondaryCam::setLevelTimer);
}
