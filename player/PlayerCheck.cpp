/*
 * Offers the hide button while a hiding place is in reach. Entering a tagged trigger shows the
 * button and passes the place's point to GameManager; leaving hides the button. hidePos keeps its
 * last value between places, so a place without a point of its own falls back on it.
 */
#include "player/PlayerCheck.h"

#include <cstdio>

#include "core/Constant.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "player/GameManager.h"
#include "player/HidingPlace.h"

void PlayerCheck::start() {
    if (hideBtn) hideBtn->setActive(false);
}

void PlayerCheck::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag(Constant::TAG::HIDE_COl)) return;
    if (hideBtn) hideBtn->setActive(true);
    // Each hiding place of a level names its own point; it becomes the one to glide to.
    if (auto* place = other.object().getComponent<HidingPlace>(); place && place->hidePoint)
        hidePos = place->hidePoint;
    engine::SceneObject* manager = world().findWithTag(Constant::TAG::MANAGER);
    GameManager* game = manager ? manager->getComponent<GameManager>() : nullptr;
    if (game && hidePos) game->GetPosition(hidePos->position());
    // Without a point the log shows zeros, while GameManager is told nothing.
    const engine::Vec3 p = hidePos ? hidePos->position() : engine::Vec3(0);
    char line[96];
    std::snprintf(line, sizeof line, "Hiding position is (%.2f, %.2f, %.2f)", p.x, p.y, p.z);
    world().log().info(line);
}

void PlayerCheck::onTriggerExit(engine::Collider& other) {
    if (!other.object().compareTag(Constant::TAG::HIDE_COl)) return;
    if (hideBtn) hideBtn->setActive(false);
}

// Stops the game until HideTutorialPanel sets the time scale to 1, so the two calls belong
// together.
void PlayerCheck::ShowTutorialPanel() {
    world().time().setTimeScale(0);
    if (TutorialPanel) TutorialPanel->setActive(true);
}

void PlayerCheck::HideTutorialPanel() {
    world().time().setTimeScale(1);
    if (TutorialPanel) TutorialPanel->setActive(false);
}

void PlayerCheck::describe(engine::Description<PlayerCheck>& d) {
    d.field("hideBtn", &PlayerCheck::hideBtn)
        .field("hidePos", &PlayerCheck::hidePos)
        .field("TutorialPanel", &PlayerCheck::TutorialPanel)
        .op("ShowTutorialPanel", &PlayerCheck::ShowTutorialPanel)
        .op("HideTutorialPanel", &PlayerCheck::HideTutorialPanel);
}
