#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Description.h"

/// Spins its object about its own axes, in scaled time.
class Rotate : public engine::Component {
public:
    /// Degrees per second about the object's own x, y and z axes at speed 1.
    engine::Vec3 rotateAngle{0};
    float speed = 0;

    void update() override;

    static void describe(engine::Description<Rotate>& d);
};
