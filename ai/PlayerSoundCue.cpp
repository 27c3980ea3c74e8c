/*
 * Polls for the moment the player comes into view and plays one sound for it. The player and the
 * alert component are looked up once, in start(), and the subclass supplies the sound through
 * cueSound().
 */
#include "ai/PlayerSoundCue.h"

#include "ai/AlertComponent.h"
#include "ai/LineOfSight.h"
#include "core/Constant.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

void PlayerSoundCue::start() {
    target = world().findWithTag(Constant::TAG::PLAYER);
    alert = world().findObjectOfType<AlertComponent>();
    startRoutine(CheckForPlayer(), "CheckForPlayer");
}

engine::Routine PlayerSoundCue::CheckForPlayer() {
    while (!foundPlayer) {
        if (playerInSight() && alert && alert->foundPlayer) {
            foundPlayer = true;
            // The flag is already set here, so a cue without a source counts as played too.
            if (engine::AudioSource* sound = cueSound()) sound->play();
        }
        co_await wait(interval);
    }
}

bool PlayerSoundCue::playerInSight() {
    if (!target) return false;
    return playerInClearLine(world(), transform().position(), target->transform().position(),
                             distance);
}
