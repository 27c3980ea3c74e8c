#pragma once
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderBody.h"

namespace engine {

/// A capsule standing along the object's y axis that moves by displacements and slides along
/// walls and furniture; it is a solid collider itself, so trigger volumes see it, and it is the
/// body of the colliders below it (they move with it and never stop it). Gravity is the
/// caller's: put it in the displacement. `height` is tip to tip; put `center` at half the height
/// to keep the object's origin at the feet.
class CharacterMover : public Collider, public ColliderBody {
public:
    float radius = 0.3f;
    float height = 1.8f;
    /// Ledges up to this height are climbed while moving sideways.
    float stepOffset = 0.3f;
    /// Degrees; steeper surfaces are walls, not ground.
    float slopeLimit = 45;
    float skinWidth = 0.01f;

    /// Moves now (queries see the new pose at once) and sets the object's position. Does
    /// nothing while the mover is not active and enabled.
    void move(const Vec3& displacement);
    bool isGrounded() const { return grounded_; }
    /// Displacement of the last move divided by the frame time it was made in.
    Vec3 velocity() const { return velocity_; }
    void setSize(float r, float h);
    ColliderShape shape() const override;
    void awake() override;
    static void describe(Description<CharacterMover>& d);

private:
    void check(ReadContext& ctx);

    bool grounded_ = false;
    Vec3 velocity_{0};
};

}  // namespace engine
