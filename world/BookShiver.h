#pragma once
#include "engine/core/Component.h"
#include "engine/data/Description.h"

/// A book that shakes for 0.8 s every 3.3 s once the player has first come near; tapped
/// (bound in the scene to Effect) it hands over to the speaking book on the player's camera.
class BookShiver : public engine::Component {
public:
    /// Carries an audio source and an animator.
    engine::SceneObject* Book = nullptr;

    void onTriggerEnter(engine::Collider& other) override;
    void StartShivering();
    void StopShiver();
    void Effect();

    static void describe(engine::Description<BookShiver>& d);

private:
    void shake(bool on);
};
