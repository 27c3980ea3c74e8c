#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/data/Description.h"

namespace engine {
class AudioClip;
}

/// On the player's camera: the speaking book shown for its line, with the joystick put away
/// while it speaks, and the torch the torch volumes switch.
class EnableObjectAnimator : public engine::Component {
public:
    /// Carries the audio source that speaks the line.
    engine::SceneObject* Book = nullptr;
    engine::SceneObject* Torch = nullptr;
    /// The spoken line; empty speaks nothing.
    std::shared_ptr<const engine::AudioClip> AudioClip;

    /// Shows the book and hides the joystick; the line starts a second later.
    void EnableBook();
    void Dialogue();
    void DisableBook();

    static void describe(engine::Description<EnableObjectAnimator>& d);
};
