// PhysicsScene: the character mover's sweeps, slides and steps.
#include "engine/physics/PhysicsSceneInternal.h"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

#include "engine/physics/SlidePlanes.h"

namespace engine {

using namespace physics_detail;

// Outcome of one sweep. With no hit, fraction stays 1 and the normal stays zero, so test `hit`
// before using the normal.
struct PhysicsScene::SweepHit {
    bool hit = false;
    float fraction = 1.f;
    btVector3 normal{0.f, 0.f, 0.f};
};

/// Filters the mover's sweeps and keeps the first hit that blocks the motion.
class PhysicsScene::SweepCallback : public btCollisionWorld::ConvexResultCallback {
public:
    // The mover's body and layer mask are read once here, and one callback then serves every sweep
    // of a move.
    SweepCallback(const PhysicsScene& scene, std::uint32_t self)
        : scene_(scene),
          self_(self),
          body_(scene.colliders_[self].body),
          meet_(scene.meetMask(scene.colliders_[self].layer)) {}

    // Must run before each sweep: it clears the last hit and sets the unit direction that
    // addSingleResult tests normals against.
    void begin(const btVector3& direction) {
        direction_ = direction;
        m_closestHitFraction = 1.f;
        hit = false;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!isCollider(o)) return false;
        const auto index = static_cast<std::uint32_t>(o->getUserIndex());
        if (index == self_) return false;
        const ColliderSlot& c = scene_.colliders_[index];
        if (c.trigger) return false;
        // Colliders carried by the same body travel with the mover, so they must not stop it. The
        // kNone test keeps two colliders without a body from counting as one body.
        if (body_ != kNone && c.body == body_) return false;
        // Bit n of the mask says whether the mover's layer meets layer n.
        return (meet_ >> c.layer) & 1u;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                             bool normalInWorldSpace) override {
        const btVector3 n =
            normalInWorldSpace
                ? r.m_hitNormalLocal
                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A sweep from a touching position reports the surface it slides along at fraction 0:
        // only surfaces facing against the motion block it.
        if (n.dot(direction_) > -1e-3f) return m_closestHitFraction;
        if (r.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = r.m_hitFraction;
            normal = n;
            hit = true;
        }
        return m_closestHitFraction;
    }

    const btConvexShape* shape() const { return scene_.colliders_[self_].btShape.get(); }

    bool hit = false;
    btVector3 normal{0.f, 0.f, 0.f};

private:
    const PhysicsScene& scene_;
    std::uint32_t self_;
    std::uint32_t body_;
    std::uint32_t meet_;
    btVector3 direction_{0.f, 0.f, 0.f};
};

PhysicsScene::SweepHit PhysicsScene::sweep(SweepCallback& callback, const btTransform& from,
                                           const btVector3& motion) const {
    SweepHit hit;
    const float length = motion.length();
    // A motion this short has no reliable direction, and dividing by a zero length would give NaN.
    if (length < 1e-7f) return hit;
    callback.begin(motion / length);
    btTransform to = from;
    // Only the origin changes, so the shape keeps its rotation throughout the sweep.
    to.setOrigin(from.getOrigin() + motion);
    world_->convexSweepTest(callback.shape(), from, to, callback, 0.f);
    hit.hit = callback.hit;
    hit.fraction = callback.m_closestHitFraction;
    hit.normal = callback.normal;
    return hit;
}

// Moves `position` along the displacement, turning what is left along each surface hit, until
// nothing remains or the iterations run out; motion left at that point is dropped. Contact flags
// add up in `result`, while the collider itself stays where it is.
void PhysicsScene::slide(SweepCallback& callback, const btTransform& start, btVector3& position,
                         const btVector3& displacement, const MoveSettings& settings,
                         float minGroundY, MoveResult& result) const {
    const float skin = std::max(settings.skin, 0.f);
    const int iterations = std::max(settings.maxIterations, 1);
    btVector3 remaining = displacement;
    // Lives across the iterations, so it can take account of every surface met in this slide.
    SlidePlanes planes;
    for (int iteration = 0; iteration < iterations; ++iteration) {
        const float length = remaining.length();
        if (length < 1e-6f) break;
        const btVector3 dir = remaining / length;
        // Sweep a skin further than asked and stop a skin short: the next sweep starts clear.
        const SweepHit hit =
            sweep(callback, btTransform(start.getBasis(), position), dir * (length + skin));
        if (!hit.hit) {
            position += remaining;
            break;
        }
        // With length 1, skin 0.01 and a hit at fraction 0.5, contact is at 0.505 and the advance
        // is 0.495. The clamp stops a start already within the skin from moving backwards.
        const float advance = std::clamp(hit.fraction * (length + skin) - skin, 0.f, length);
        position += dir * advance;
        const btVector3& n = hit.normal;
        const bool walkable = n.y() >= minGroundY;
        if (walkable) {
            result.hitBelow = true;
            // Touching walkable ground while moving level or up sets hitBelow but does not ground
            // the mover; the probe in moveCharacter may still do so.
            if (dir.y() < 0.f) {
                result.grounded = true;
                result.groundNormal = fromBt(n);
            }
        } else if (n.y() < -0.7f) {
            result.hitAbove = true;
        } else {
            // Takes in slopes too steep to walk as well as walls: a 60 degree slope has normal y
            // 0.5, below the 0.707 needed at a 45 degree limit.
            result.hitSides = true;
        }
        if (advance >= length) break;
        remaining = toBt(
            planes.slide(fromBt(dir), length, advance, fromBt(n), walkable, fromBt(displacement)));
    }
}

// Slides first, then tries a step if a side was hit, then probes for ground, and only at the end
// writes the new pose. The trial paths work on local positions, so a rejected step leaves no
// trace.
MoveResult PhysicsScene::moveCharacter(ColliderId id, Vec3 displacement,
                                       const MoveSettings& settings) {
    MoveResult result;
    ColliderSlot* c = slot(id);
    if (!c) return result;
    // Filled in before the early return below, so a refused move still reports the current
    // position.
    result.position = c->body != kNone ? bodies_[c->body].position : c->position;
    if (!c->inWorld || !finite(displacement)) return result;

    const std::uint32_t index = id.index;
    const btTransform start = c->object->getWorldTransform();
    const btVector3 disp = toBt(displacement);
    // A surface's normal y is the cosine of its slope, so the limit becomes a simple comparison.
    // The small slack lets a slope exactly at the limit pass despite rounding.
    const float minGroundY =
        std::cos(glm::radians(std::clamp(settings.maxSlopeDegrees, 0.f, 90.f))) - 1e-4f;
    const float skin = std::max(settings.skin, 0.f);
    SweepCallback callback(*this, index);

    btVector3 position = start.getOrigin();
    slide(callback, start, position, disp, settings, minGroundY, result);

    const btVector3 flat(disp.x(), 0.f, disp.z());
    // Stepping needs a blocked side and some sideways motion, and is left out while moving up.
    if (settings.stepHeight > 0.f && result.hitSides && disp.y() <= 0.f &&
        flat.length2() > 1e-10f) {
        // Try again from a step higher, then settle back down on what is there.
        btVector3 raised = start.getOrigin();
        const btVector3 up(0.f, settings.stepHeight + skin, 0.f);
        const SweepHit ceiling = sweep(callback, start, up);
        // With a step of 0.3 and skin 0.01 the sweep covers 0.31; a ceiling at fraction 0.5 leaves
        // a rise of 0.155 - 0.01 = 0.145.
        const float rise =
            ceiling.hit ? std::max(ceiling.fraction * up.y() - skin, 0.f) : settings.stepHeight;
        raised.setY(raised.y() + rise);
        MoveResult stepped;
        // Only the sideways part is used up here; the downward part is added to the drop below.
        slide(callback, start, raised, flat, settings, minGroundY, stepped);
        // Undoes the rise and adds the requested fall: a rise of 0.3 with a fall of 0.05 searches
        // 0.35 down, plus the skin.
        const float drop = rise + std::max(-disp.y(), 0.f);
        const btVector3 down(0.f, -(drop + skin), 0.f);
        const SweepHit ground = sweep(callback, btTransform(start.getBasis(), raised), down);
        // A step must end on walkable ground; over a gap or a steep face the plain slide stands.
        if (ground.hit && ground.normal.y() >= minGroundY) {
            raised.setY(raised.y() - std::max(ground.fraction * (drop + skin) - skin, 0.f));
            auto flatGain = [&](const btVector3& p) {
                const btVector3 d = p - start.getOrigin();
                return btVector3(d.x(), 0.f, d.z()).length();
            };
            // The step wins only if it gets further sideways than the plain slide, by a margin
            // above rounding noise. Height is left out, or climbing alone would count as progress.
            if (flatGain(raised) > flatGain(position) + 1e-4f) {
                position = raised;
                stepped.grounded = true;
                stepped.hitBelow = true;
                stepped.groundNormal = fromBt(ground.normal);
                // The wall that prompted the step is still reported, even if the raised path was
                // clear.
                stepped.hitSides = stepped.hitSides || result.hitSides;
                result = stepped;
            }
        }
    }

    // Finds ground just below after a level or downward move that ended without it. Upward moves
    // skip the probe, so the start of a jump is not grounded by the floor it leaves. Only the flag
    // and normal change; the mover is not pulled down.
    if (!result.grounded && settings.groundProbe > 0.f && disp.y() <= 0.f) {
        const btVector3 down(0.f, -(settings.groundProbe + skin), 0.f);
        const SweepHit ground = sweep(callback, btTransform(start.getBasis(), position), down);
        if (ground.hit && ground.normal.y() >= minGroundY) {
            result.grounded = true;
            result.groundNormal = fromBt(ground.normal);
        }
    }

    // A difference of shape origins, so it can be added to the body's or collider's pose position
    // even where that differs from the shape's origin.
    result.moved = fromBt(position - start.getOrigin());
    // An attached collider is moved through its body, whose pose takes the same displacement and
    // keeps its rotation.
    if (c->body != kNone) {
        BodySlot& b = bodies_[c->body];
        setBodyPose({c->body, b.generation}, b.position + result.moved, b.rotation);
        result.position = b.position;
    } else {
        c->position += result.moved;
        updateColliderTransform(index);
        result.position = c->position;
    }
    return result;
}

}  // namespace engine
