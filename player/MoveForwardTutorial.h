#pragma once
#include "engine/core/Component.h"
#include "engine/data/Description.h"

namespace engine {
class Collider;
class SceneObject;
}  // namespace engine

/// The first level's walk lesson, on two trigger objects whose names say which half they are.
/// At start the look is frozen (the player can only walk). The player walking into
/// "ShowForwardTutorial" shows the walk prompt; walking into "HideForwardTutorial" ends the walk
/// lesson and begins the swipe step: the walk prompt goes, the swipe step and its prompt come
/// on, the zone's first child goes off, and only turning sideways is left to the player. Each
/// zone turns its own collider off, so it fires once; on any other object it does nothing.
class MoveForwardTutorial : public engine::Component {
public:
    engine::SceneObject* moveforwardTutorialUI = nullptr;
    engine::SceneObject* rotateTutorialUI = nullptr;
    engine::SceneObject* rotateTutorial = nullptr;

    static constexpr float kSwipeLook = 500;

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::Description<MoveForwardTutorial>& d);

private:
    void showForward();
    void hideForward();
    void disableOwnCollider();
};
