#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/Description.h"

namespace engine {
class AudioClip;
}

/// The patrolling neighbour's mutterings: while the player (`Target`) is farther than 2.5
/// units, a timer runs and, each time it passes a random 6 to 18 seconds (12 the first time),
/// one of the first three clips plays once where the neighbour stands. Close by, the timer
/// stands still.
class RandomSounds : public engine::Component {
public:
    static constexpr float kQuietDistance = 2.5f;

    std::vector<std::shared_ptr<const engine::AudioClip>> duringPatroling;
    engine::SceneObject* Target = nullptr;

    void start() override;
    void update() override;

    /// Index of the last clip chosen (0 before the first).
    int lastChosen() const { return randomMusic; }
    float nextDelay() const { return randomTime; }
    float elapsed() const { return timeCounter; }

    static void describe(engine::Description<RandomSounds>& d);

private:
    void chooseSound();

    int randomMusic = 0;
    float randomTime = 12;
    float timeCounter = 0;
};
