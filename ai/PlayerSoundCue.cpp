#include "ai/PlayerSoundCue.h"

#include <limits>

#include "ai/AlertComponent.h"
#include "core/Constant.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"

void PlayerSoundCue::start() {
    target = world().findWithTag(Constant::TAG::PLAYER);
    alert = world().findObjectOfType<AlertComponent>();
    startRoutine(CheckForPlayer(), "CheckForPlayer");
}

engine::Routine PlayerSoundCue::CheckForPlayer() {
    while (!foundPlayer) {
        if (playerInSight() && alert && alert->foundPlayer) {
            foundPlayer = true;
            if (engine::AudioSource* sound = cueSound()) sound->play();
        }
        co_await wait(interval);
    }
}

bool PlayerSoundCue::playerInSight() {
    if (!target) return false;
    const engine::Vec3 origin = transform().position();
    const engine::Vec3 aim = target->transform().position();
    if (!(glm::distance(origin, aim) < distance)) return false;
    engine::RaycastHit hit;
    if (!world().system<engine::PhysicsSystem>().raycast(
            origin, aim - origin, std::numeric_limits<float>::infinity(), hit))
        return false;
    return hit.collider && hit.collider->object().compareTag(Constant::TAG::PLAYER);
}
