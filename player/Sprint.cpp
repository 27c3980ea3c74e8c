/*
 * Turns button presses into a faster player and charges them to a stamina bar. `onDown` and `onUp`
 * set the controller's speed and `isSprint`; `fixedUpdate` queues one bar change per physics step,
 * and the `FillBar` routine applies it later according to `isSprint` at that moment.
 * `PlayerSprint` is a separate timed run that stops new changes from being queued.
 */
#include "player/Sprint.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "player/Controller3DExample.h"

namespace {
constexpr float kSprintSpeed = 9;
constexpr float kWalkSpeed = 3;
}  // namespace

void Sprint::start() {
    if (controller) controller->isSprint = false;
}

void Sprint::fixedUpdate() {
    // A FillBar begun during a timed sprint ends at once.
    if (onSprint) return;
    // Deactivating the button stops its routines, and with them the FillBars they would apply.
    if (!filling_.running()) count_ = 0;
    // 128 places for a delay of 0.2 s are enough for up to 640 steps per second. When full, the
    // new step is dropped and the older ones stay.
    if (count_ == kMaxFills) {
        world().log().warning("Sprint: too many stamina steps pending; one is dropped");
        return;
    }
    // The same arithmetic as a timed wait, so each fill lands in the frame a wait would end in.
    fills_[(head_ + count_) % kMaxFills] = {world().time().time() + static_cast<double>(kFillDelay),
                                            world().time().frameCount()};
    // Counted before the routine starts, because `FillBar` ends as soon as it sees a count of 0.
    ++count_;
    if (!filling_.running()) filling_ = startRoutine(FillBar(), "FillBar");
}

// Ends when the ring is empty; the next queued step starts it again.
engine::Routine Sprint::FillBar() {
    while (count_ > 0) {
        co_await nextFrame();
        applyDueFills();
    }
}

void Sprint::applyDueFills() {
    const double now = world().time().time();
    const uint64_t frame = world().time().frameCount();
    while (count_ > 0) {
        const Fill& f = fills_[head_];
        // Fills enter in time order with one fixed delay, so if the oldest is not ready, none
        // behind it is. One queued at time 10.0 is due at 10.2.
        if (f.due > now || f.frame >= frame) return;
        head_ = (head_ + 1) % kMaxFills;
        --count_;
        applyFill();
    }
}

void Sprint::applyFill() {
    if (!eneryFiller || !controller) return;
    // From a fill of 1, unbroken sprinting takes 143 drains to empty the bar; from 0, refilling
    // takes 200 steps.
    eneryFiller->setFillAmount(eneryFiller->fillAmount +
                               (controller->isSprint ? -kDrain : kRefill));
    if (eneryFiller->fillAmount == 0) controller->isSprint = false;
}

void Sprint::onDown() {
    // Comes before every check, so a press ends a pause even in the tutorial or with an empty bar.
    world().time().setTimeScale(1);
    if (isSprintTutorial) {
        // Switching the first child off and on again restarts its animation.
        if (object().childCount() > 0) {
            object().child(0).setActive(false);
            object().child(0).setActive(true);
        }
        return;
    }
    // An empty bar refuses the sprint, and the player must press again once some has refilled.
    if (!eneryFiller || eneryFiller->fillAmount <= 0) return;
    if (cameraController) cameraController->setBool("Sprint", true);
    if (auto* runSound = getComponent<engine::AudioSource>()) runSound->setEnabled(true);
    if (controller) {
        controller->isSprint = true;
        controller->movementSpeed = kSprintSpeed;
    }
}

void Sprint::onUp() {
    if (isSprintTutorial) return;
    if (cameraController) cameraController->setBool("Sprint", false);
    if (auto* runSound = getComponent<engine::AudioSource>()) runSound->setEnabled(false);
    if (controller) {
        controller->isSprint = false;
        controller->movementSpeed = kWalkSpeed;
    }
}

// Works as a toggle that calls itself back: by default the first call sets speed 10, and the call
// 5 seconds later finds `onSprint` set and returns to 3.
void Sprint::PlayerSprint() {
    if (!onSprint) {
        if (controller) controller->movementSpeed = runningSpeed;
        onSprint = true;
        invoke("PlayerSprint", waitTime);
    } else {
        if (controller) controller->movementSpeed = walkingSpeed;
        onSprint = false;
    }
}

void Sprint::describe(engine::Description<Sprint>& d) {
    d.field("controller", &Sprint::controller)
        .field("eneryFiller", &Sprint::eneryFiller)
        .field("cameraController", &Sprint::cameraController)
        .field("isSprintTutorial", &Sprint::isSprintTutorial)
        .field("waitTime", &Sprint::waitTime)
        .field("runningSpeed", &Sprint::runningSpeed)
        .field("walkingSpeed", &Sprint::walkingSpeed)
        .field("onSprint", &Sprint::onSprint)
        .op("onDown", &Sprint::onDown)
        .op("onUp", &Sprint::onUp)
        .op("PlayerSprint", &Sprint::PlayerSprint);
}
