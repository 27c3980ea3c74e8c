#pragma once
#include "engine/core/Component.h"
#include "engine/data/Description.h"

namespace engine {
class LookArea;
}

/// The look control: while a finger is down on the look area, its drag turns the parent of
/// this object, yaw about the world vertical and pitch about the parent's own horizontal axis,
/// with the pitch kept between 40 degrees up and 40 degrees down. Tutorials freeze the view by
/// setting both speeds to 0 and release it with 500 and 1. The player's look sensitivity scales
/// both axes and invert look flips the vertical one.
class CameraFollowExample : public engine::Component {
public:
    /// Fixed vertical rate in degrees per second per unit of the vertical axis.
    static constexpr float kVerticalRate = 150;

    engine::LookArea* RotateJoystick = nullptr;
    /// Degrees per second per unit of the horizontal axis.
    float HorizontalRotationSpeed = 100;
    /// Multiplier of the fixed vertical rate.
    float VerticalRotationSpeed = 1;
    bool isFingerDown = false;

    void start() override;
    void update() override;

    static void describe(engine::Description<CameraFollowExample>& d);

private:
    void FingerTouched();
    void FingerLifted();

    engine::Transform* _transformCache = nullptr;
    engine::Transform* _parentTransformCache = nullptr;
};
