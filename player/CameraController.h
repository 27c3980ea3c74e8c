#pragma once
#include "engine/core/Component.h"
#include "engine/data/Description.h"

namespace engine {
class RigidBody;
}

/// A free-flying inspection camera on a physics body, driven by the engine's keyboard and
/// mouse axes (not the touch controls): "Horizontal" and "Vertical" slide it at `moveSpeed`
/// along the world axes; "Fire1" flies it forward and "Fire2" backward at `zoomSpeed`.
class CameraController : public engine::Component {
public:
    float moveSpeed = 0;
    float zoomSpeed = 0;

    void start() override;
    void fixedUpdate() override;

    static void describe(engine::Description<CameraController>& d);

private:
    engine::RigidBody* body_ = nullptr;
};
