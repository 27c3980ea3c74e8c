/*
 * Runs the dousing as a routine begun on each enabling: two waits of a second, then a loop that
 * takes the frame's time off both flame size and volume.
 */
#include "world/WaterOnFire.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/render/ParticleEmitter.h"

void WaterOnFire::onEnable() {
    startRoutine(putOut(), "putOut");
}

engine::Routine WaterOnFire::putOut() {
    co_await wait(1);
    if (fireSteamSound) fireSteamSound->play();
    co_await wait(1);
    // A start size of 1.5 takes about 1.5 s to go. The last step may pass below zero, which ends
    // the loop as well.
    while (fire && fire->startSize() > 0) {
        const float dt = world().time().deltaTime();
        // The volume is held at 0 because it may run out before the flames do.
        if (fireSound) fireSound->setVolume(std::max(0.0f, fireSound->volume() - dt));
        fire->setStartSize(fire->startSize() - dt);
        co_await nextFrame();
    }
}

void WaterOnFire::describe(engine::Description<WaterOnFire>& d) {
    d.field("fire", &WaterOnFire::fire)
        .field("fireSound", &WaterOnFire::fireSound)
        .field("fireSteamSound", &WaterOnFire::fireSteamSound);
}
