#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/data/Description.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

/// The step from the night outside into the house, heard once: the player entering the volume
/// stops the night ambience, switches the exit volume on, plays the indoor sting where the
/// volume is and switches the volume's own object off. Anything leaving it resumes time.
class SoundChange : public engine::Component {
public:
    engine::AudioSource* nightSound = nullptr;
    std::shared_ptr<const engine::AudioClip> internalSound;
    engine::SceneObject* exitCollider = nullptr;

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    static void describe(engine::Description<SoundChange>& d);
};
