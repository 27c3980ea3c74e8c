#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/data/Description.h"

namespace engine {
class AudioClip;
class SceneObject;
}  // namespace engine

/// On the player's camera: the speaking book of a cutscene, and the player's torch that the
/// torch volumes switch.
class EnableObjectAnimator : public engine::Component {
public:
    static constexpr float kDialogueDelay = 1;
    static constexpr float kBookSeconds = 17;

    /// Carries an audio source.
    engine::SceneObject* Book = nullptr;
    /// The player's torch.
    engine::SceneObject* Torch = nullptr;
    /// The book's spoken line; may be empty.
    std::shared_ptr<const engine::AudioClip> AudioClip;

    /// Shows the book and hides the joystick; the line starts a second later.
    void EnableBook();
    void Dialogue();
    void DisableBook();

    static void describe(engine::Description<EnableObjectAnimator>& d);
};
