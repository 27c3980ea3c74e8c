#include "player/Controller3DExample.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterMover.h"
#include "engine/render/Camera.h"
#include "engine/services/AppServices.h"
#include "engine/ui/Joystick.h"

namespace {

constexpr float kFallSpeed = 9.8f;
constexpr float kSprintSpeed = 9;
// Squared distance between the wanted direction and Cocoon's forward below which a turn ends.
constexpr float kFacedEnough = 0.2f;

engine::Quat nlerp(const engine::Quat& from, engine::Quat to, float t) {
    // Through the shorter arc: q and -q are the same rotation.
    if (glm::dot(from, to) < 0) to = -to;
    return glm::normalize(engine::Quat(from.w + (to.w - from.w) * t, from.x + (to.x - from.x) * t,
                                       from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t));
}

}  // namespace

void Controller3DExample::start() {
    _characterController = getComponent<engine::CharacterMover>();
    if (!_characterController)
        world().log().warning("Controller3DExample on '" + object().path() +
                              "': no CharacterMover on the object; the player will not move");
    if (engine::Camera* cam = engine::Camera::main(world()))
        _mainCameraTransform = &cam->transform();
    else if (engine::SceneObject* tagged = world().findWithTag("MainCamera"))
        _mainCameraTransform = &tagged->transform();
    engine::SceneObject* cocoon = object().findChild("Cocoon");
    _playerTransform = cocoon ? &cocoon->transform() : nullptr;
    if (engine::Animator* bob = mainCamera ? mainCamera->getComponent<engine::Animator>() : nullptr)
        if (bob->data() && bob->data()->findParameter("Walk") >= 0) bob_ = bob;
    world().system<engine::AppServices>().setTargetFrameRate(60);
}

void Controller3DExample::update() {
    if (!isActive) return;
    engine::Vec3 input{0};
    if (MovementJoystick) input = {MovementJoystick->horizontal(), 0, MovementJoystick->vertical()};
    if (isSprint) {
        movementSpeed = kSprintSpeed;
        input = {0, 0, 1};
    }

    // The walking loop and the head bob go with the steps (the bob's "Walk" goes beyond the
    // animator's playback speed, so that standing still keeps the view steady).
    const bool walking = input != engine::Vec3(0) && movementSpeed != 0;
    if (auto* steps = getComponent<engine::AudioSource>()) steps->setEnabled(walking);
    if (bob_) bob_->setBool("Walk", walking);

    engine::Vec3 direction =
        _mainCameraTransform ? _mainCameraTransform->transformDirection(input) : input;
    direction.y = 0;
    const float length = glm::length(direction);
    direction = length < 0.00001f ? engine::Vec3(0) : direction / length;

    FaceDirection(direction);

    const float dt = world().time().deltaTime();
    vel = direction * movementSpeed * dt;
    vel.y = -kFallSpeed * dt;
    if (_characterController) _characterController->move(vel);
}

void Controller3DExample::FaceDirection(engine::Vec3 direction) {
    if (direction == engine::Vec3(0) || !_playerTransform) {
        if (turn_.running()) stopRoutine(turn_);
        return;
    }
    // A new turn starts with a step now; the routine carries it on in the frames that follow.
    turnDirection_ = direction;
    turnStep();
    if (!turn_.running()) turn_ = startRoutine(Turn());
}

void Controller3DExample::turnStep() {
    const engine::Quat target = engine::lookRotation(turnDirection_, engine::kUp);
    const float t = std::min(1.0f, ROTATE_SPEED * world().time().deltaTime());
    _playerTransform->setRotation(nlerp(_playerTransform->rotation(), target, t));
    steppedFrame_ = world().time().frameCount();
}

engine::Routine Controller3DExample::Turn() {
    for (;;) {
        co_await nextFrame();
        // FaceDirection already made this frame's step of the turn it restarted.
        if (steppedFrame_ == world().time().frameCount()) continue;
        const engine::Vec3 off = turnDirection_ - _playerTransform->forward();
        if (glm::dot(off, off) <= kFacedEnough) co_return;
        turnStep();
    }
}

void Controller3DExample::describe(engine::Description<Controller3DExample>& d) {
    d.field("movementSpeed", &Controller3DExample::movementSpeed)
        .field("MovementJoystick", &Controller3DExample::MovementJoystick)
        .field("isActive", &Controller3DExample::isActive)
        .field("isSprint", &Controller3DExample::isSprint)
        .field("breathing", &Controller3DExample::breathing)
        .field("mainCamera", &Controller3DExample::mainCamera)
        .op("FaceDirection", &Controller3DExample::FaceDirection);
}
