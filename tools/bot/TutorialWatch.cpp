/*
 * Turns the tutorial's visible state into report lines by comparing it, after the frame's updates,
 * with what was last seen. Prompts, hint and speeds are polled in lateUpdate(), while analytics
 * events arrive through a listener held from start() to onDestroy(). A scene load resets the
 * remembered values, so the new scene is reported from scratch.
 */
#include "tools/bot/TutorialWatch.h"

#include <cstdio>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/AnalyticsService.h"
#include "engine/ui/Text.h"
#include "player/CameraFollowExample.h"
#include "player/Controller3DExample.h"
#include "player/HintManager.h"
#include "player/MoveForwardTutorial.h"

namespace {

// -1 with no prompt, else whether it shows.
int shows(const engine::SceneObject* prompt) {
    return prompt ? static_cast<int>(prompt->activeInHierarchy()) : -1;
}

}  // namespace

void TutorialWatch::say(const std::string& text) const {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "t=%.2f ", world().time().time());
    if (report) report(stamp + text);
}

void TutorialWatch::start() {
    world().system<engine::AnalyticsService>().setListener(
        [this](const std::string& name) { say("event: " + name); });
}

// The listener captures this object, so it must be gone before the object is.
void TutorialWatch::onDestroy() {
    world().system<engine::AnalyticsService>().setListener(nullptr);
}

void TutorialWatch::lateUpdate() {
    const int loads = world().system<engine::SceneManager>().sceneLoads();
    // Starting from -1, this also holds on the first frame.
    if (loads != sceneLoads_) {
        sceneLoads_ = loads;
        walkPrompt_ = swipePrompt_ = -1;
        hint_.clear();
        speeds_.clear();
    }
    if (const auto* lesson = world().findObjectOfType<MoveForwardTutorial>()) {
        const int walk = shows(lesson->moveforwardTutorialUI);
        const int swipe = shows(lesson->rotateTutorialUI);
        // A prompt first seen hidden is noted silently: -1 to 0 says nothing, while -1 to 1 and 0
        // to 1 report it shown and 1 to 0 reports it gone.
        if (walk >= 0 && walk != walkPrompt_ && (walkPrompt_ >= 0 || walk))
            say(walk ? "tutorial: walk prompt shown" : "tutorial: walk prompt gone");
        if (swipe >= 0 && swipe != swipePrompt_ && (swipePrompt_ >= 0 || swipe))
            say(swipe ? "tutorial: swipe prompt shown" : "tutorial: swipe prompt gone");
        walkPrompt_ = walk;
        swipePrompt_ = swipe;
    }
    // The remembered hint starts empty, so an empty bar goes unreported until it has shown some
    // text.
    if (const auto* hints = world().findObjectOfType<HintManager>();
        hints && hints->HintText && hints->HintText->text != hint_) {
        hint_ = hints->HintText->text;
        say("hint: " + hint_);
    }
    const auto* movement = world().findObjectOfType<Controller3DExample>();
    const auto* look = world().findObjectOfType<CameraFollowExample>();
    if (movement && look) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "tutorial: walk %g, look %g and %g", movement->movementSpeed,
                      look->HorizontalRotationSpeed, look->VerticalRotationSpeed);
        // Comparing the formatted line catches a change in any of the three speeds at once, though
        // not one too small for %g's six digits.
        if (buf != speeds_) {
            speeds_ = buf;
            say(speeds_);
        }
    }
}
