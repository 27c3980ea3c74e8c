#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// A capsule that moves by displacements and slides along walls and furniture; it is a solid
/// collider itself, so trigger volumes see it. Gravity is the caller's: put it in the
/// displacement.
class CharacterMover : public Collider {
public:
    float radius = 0.3f;
    float height = 1.8f;
    float stepOffset = 0.3f;
    float slopeLimit = 45;
    float skinWidth = 0.01f;

    /// Moves now (queries see the new pose at once) and sets the object's position.
    void move(const Vec3& displacement);
    bool isGrounded() const { return grounded_; }
    /// Displacement of the last move divided by the frame time it was made in.
    Vec3 velocity() const { return velocity_; }
    ColliderShape shape() const override;
    static void describe(Description<CharacterMover>& d);

private:
    bool grounded_ = false;
    Vec3 velocity_{0};
};

}  // namespace engine
