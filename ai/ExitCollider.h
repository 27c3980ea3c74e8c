#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/data/Description.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

/// The way out of the house, heard once a pass: the player entering the volume stops the
/// indoor ambience, re-arms the entrance volume (which re-arms this one), plays the exit sound
/// where the volume is and switches the volume's own object off. Anything leaving it resumes
/// time.
class ExitCollider : public engine::Component {
public:
    engine::AudioSource* internalSound = nullptr;
    std::shared_ptr<const engine::AudioClip> exitSound;
    engine::SceneObject* entranceCollider = nullptr;

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    static void describe(engine::Description<ExitCollider>& d);
};
