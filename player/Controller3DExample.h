#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Description.h"

namespace engine {
class Animator;
class AudioSource;
class CharacterMover;
class Joystick;
}  // namespace engine

/// The player's first-person walk: every frame the movement joystick (or the forced sprint)
/// gives a direction relative to the main camera, flattened to the ground; the capsule mover
/// takes it at `movementSpeed` plus a constant fall, and the "Cocoon" child turns towards it.
/// Other components freeze the player with `movementSpeed` 0 and stop him for good by clearing
/// `isActive`.
class Controller3DExample : public engine::Component {
public:
    static constexpr float ROTATE_SPEED = 2.0f;

    float movementSpeed = 5;
    engine::Joystick* MovementJoystick = nullptr;
    bool isActive = true;
    /// Set and cleared by Sprint: run straight ahead whatever the joystick says.
    bool isSprint = false;
    engine::AudioSource* breathing = nullptr;
    /// The first-person camera; its animator, when it has a bool "Walk", is the head bob, told
    /// whether the player walks.
    engine::SceneObject* mainCamera = nullptr;
    /// Displacement of the last frame.
    engine::Vec3 vel{0};

    void start() override;
    void update() override;

    /// Turns "Cocoon" towards a world direction, one interpolation step now and one each later
    /// frame until it faces it; a new call replaces the running turn, a zero direction ends it.
    void FaceDirection(engine::Vec3 direction);

    engine::CharacterMover* characterController() const { return _characterController; }
    engine::Transform* playerTransform() const { return _playerTransform; }

    static void describe(engine::Description<Controller3DExample>& d);

private:
    engine::Routine Turn();
    void turnStep();

    engine::CharacterMover* _characterController = nullptr;
    engine::Transform* _mainCameraTransform = nullptr;
    engine::Transform* _playerTransform = nullptr;
    engine::Animator* bob_ = nullptr;

    // The running turn. One routine lives across the frames of a turn instead of a new one per
    // frame; a frame in which FaceDirection already stepped is skipped by the routine.
    engine::RoutineHandle turn_;
    engine::Vec3 turnDirection_{0};
    uint64_t steppedFrame_ = ~uint64_t{0};
};
