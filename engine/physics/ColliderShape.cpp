/*
 * Answers size, validity, distance and normal questions for a box, sphere or capsule centred on
 * its own origin. The factories set the kind and only the sizes that kind uses, and every query
 * then switches on the kind. Sizes are stored unchecked, so callers ask isValid().
 */
#include "engine/physics/ColliderShape.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace engine {

ColliderShape ColliderShape::box(Vec3 size) {
    ColliderShape s;
    s.kind_ = ShapeKind::Box;
    // Boxes are given by full size but stored as halves, which the distance code subtracts
    // directly.
    s.halfExtents_ = size * 0.5f;
    return s;
}

ColliderShape ColliderShape::sphere(float radius) {
    ColliderShape s;
    s.kind_ = ShapeKind::Sphere;
    s.radius_ = radius;
    return s;
}

ColliderShape ColliderShape::capsule(float radius, float height) {
    ColliderShape s;
    s.kind_ = ShapeKind::Capsule;
    s.radius_ = radius;
    s.height_ = height;
    return s;
}

Vec3 ColliderShape::halfExtents() const {
    switch (kind_) {
        case ShapeKind::Box:
            return halfExtents_;
        case ShapeKind::Sphere:
            return Vec3(radius_);
        case ShapeKind::Capsule:
            // Radius 0.5 and height 2 leave a straight part of 1, so the half height is 0.5 + 0.5
            // = 1.
            return {radius_, radius_ + cylinderHeight() * 0.5f, radius_};
    }
    return halfExtents_;
}

float ColliderShape::height() const {
    // A capsule is never shorter than its two caps: radius 1 with height 1 reports 2, and its
    // straight part is 0, which makes it a sphere.
    return kind_ == ShapeKind::Capsule ? std::max(height_, 2.f * radius_) : 2.f * radius_;
}

float ColliderShape::cylinderHeight() const {
    return kind_ == ShapeKind::Capsule ? std::max(0.f, height_ - 2.f * radius_) : 0.f;
}

bool ColliderShape::isValid() const {
    // Rejects NaN and infinity as well as zero and negative sizes.
    auto ok = [](float v) { return std::isfinite(v) && v > 0.f; };
    switch (kind_) {
        case ShapeKind::Box:
            return ok(halfExtents_.x) && ok(halfExtents_.y) && ok(halfExtents_.z);
        case ShapeKind::Sphere:
            return ok(radius_);
        case ShapeKind::Capsule:
            return ok(radius_) && ok(height_);
    }
    return false;
}

float ColliderShape::signedDistance(Vec3 p) const {
    switch (kind_) {
        case ShapeKind::Box: {
            // Per axis, how far the point lies beyond the face. With half extents of 1, point (4,
            // 5, 0) gives (3, 4, -1) and distance 5; point (0.5, 0, 0) gives (-0.5, -1, -1) and
            // distance -0.5, the way to the nearest face.
            const Vec3 q = glm::abs(p) - halfExtents_;
            const float outside = glm::length(glm::max(q, Vec3(0.f)));
            const float inside = std::min(std::max(q.x, std::max(q.y, q.z)), 0.f);
            return outside + inside;
        }
        case ShapeKind::Sphere:
            return glm::length(p) - radius_;
        case ShapeKind::Capsule: {
            const float half = cylinderHeight() * 0.5f;
            // The nearest point of the capsule's inner segment; measured from there, the capsule
            // is a sphere.
            const Vec3 axisPoint{0.f, std::clamp(p.y, -half, half), 0.f};
            return glm::length(p - axisPoint) - radius_;
        }
    }
    return 0.f;
}

Vec3 ColliderShape::surfaceNormal(Vec3 p) const {
    switch (kind_) {
        case ShapeKind::Box: {
            // The face whose plane is nearest (outside: furthest out) wins.
            const Vec3 q = glm::abs(p) - halfExtents_;
            int axis = 0;
            // Strict comparisons settle ties in favour of x, then y. With half extents of 1, point
            // (0.2, -0.9, 0.5) gives (-0.8, -0.1, -0.5), so y wins and the normal is (0, -1, 0).
            if (q.y > q[axis]) axis = 1;
            if (q.z > q[axis]) axis = 2;
            Vec3 n(0.f);
            // A coordinate of exactly 0 counts as positive, so the normal is never zero.
            n[axis] = p[axis] < 0.f ? -1.f : 1.f;
            return n;
        }
        case ShapeKind::Sphere: {
            const float len = glm::length(p);
            // The centre has no direction of its own, so up is returned instead of dividing by
            // zero.
            return len > 0.f ? p / len : Vec3(0.f, 1.f, 0.f);
        }
        case ShapeKind::Capsule: {
            const float half = cylinderHeight() * 0.5f;
            const Vec3 d = p - Vec3(0.f, std::clamp(p.y, -half, half), 0.f);
            const float len = glm::length(d);
            // A point on the inner segment is equally far from the surface all round; the sign of
            // y picks up or down.
            return len > 0.f ? d / len : Vec3(0.f, p.y < 0.f ? -1.f : 1.f, 0.f);
        }
    }
    return {0.f, 1.f, 0.f};
}

}  // namespace engine
