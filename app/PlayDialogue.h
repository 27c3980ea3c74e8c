#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/data/Description.h"

namespace engine {
class AudioClip;
}

/// A dialogue line heard once: the player's camera entering the volume hands `clip` to the
/// hint manager (on the object tagged "Hint"); later entries do nothing.
class PlayDialogue : public engine::Component {
public:
    std::shared_ptr<const engine::AudioClip> clip;

    void onTriggerEnter(engine::Collider& other) override;
    bool played() const { return once; }

    static void describe(engine::Description<PlayDialogue>& d);

private:
    bool once = false;
};
