/*
 * When the enemy enters, turns on EndCam, disables the HUD's controls and switches off the
 * secondary camera. Each step is skipped by itself if its target is missing.
 */
#include "world/EnableCinematicCam.h"

#include "core/Constant.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "player/HUD.h"

void EnableCinematicCam::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag(Constant::TAG::ENEMY)) return;
    if (EndCam) EndCam->setActive(true);
    if (engine::SceneObject* o = world().findWithTag(Constant::TAG::HUD))
        if (HUD* hud = o->getComponent<HUD>()) hud->disableCountrols();
    // Comes after EndCam is on, so the two are not both off in between.
    if (engine::SceneObject* second = world().findWithTag(Constant::TAG::SECONDARY_CAM))
        second->setActive(false);
}

void EnableCinematicCam::describe(engine::Description<EnableCinematicCam>& d) {
    d.field("EndCam", &EnableCinematicCam::EndCam);
}
