/*
 * Runs a timer that advances while the target is far enough away, and plays a randomly chosen clip
 * when it passes the current delay.
 */
#include "app/RandomSounds.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace {
constexpr float kMinDelay = 6;
constexpr float kMaxDelay = 18;
constexpr int kChoices = 3;
}  // namespace

void RandomSounds::start() {
    if (!Target)
        world().log().warning("RandomSounds on '" + object().path() +
                              "': no Target; the patrol sounds stay silent");
    if (duringPatroling.size() < kChoices)
        world().log().warning("RandomSounds on '" + object().path() +
                              "': duringPatroling needs three clips");
}

void RandomSounds::update() {
    if (!Target) return;
    if (glm::distance(transform().position(), Target->transform().position()) <= kQuietDistance)
        return;
    // The check comes before the frame's time is added: a timer reaching 12.01 against a delay of
    // 12 fires on the next update spent out of range.
    if (timeCounter > randomTime) {
        randomTime = world().random().range(kMinDelay, kMaxDelay);
        timeCounter = 0;
        chooseSound();
    }
    timeCounter += world().time().deltaTime();
}

void RandomSounds::chooseSound() {
    randomMusic = world().random().range(0, kChoices);
    // The draw is 0, 1 or 2 whatever the list's size; with two clips, a 2 plays nothing and the
    // timer, already restarted, waits out a new delay.
    if (static_cast<size_t>(randomMusic) >= duringPatroling.size()) return;
    world().system<engine::AudioSystem>().playClipAtPoint(
        duringPatroling[static_cast<size_t>(randomMusic)], transform().position());
}

void RandomSounds::describe(engine::Description<RandomSounds>& d) {
    d.field("duringPatroling", &RandomSounds::duringPatroling)
        .field("Target", &RandomSounds::Target);
}
