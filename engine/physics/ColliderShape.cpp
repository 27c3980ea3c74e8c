#include "engine/physics/ColliderShape.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace engine {

ColliderShape ColliderShape::box(glm::vec3 size) {
    ColliderShape s;
    s.m_kind = ShapeKind::Box;
    s.m_halfExtents = size * 0.5f;
    return s;
}

ColliderShape ColliderShape::sphere(float radius) {
    ColliderShape s;
    s.m_kind = ShapeKind::Sphere;
    s.m_radius = radius;
    return s;
}

ColliderShape ColliderShape::capsule(float radius, float height) {
    ColliderShape s;
    s.m_kind = ShapeKind::Capsule;
    s.m_radius = radius;
    s.m_height = height;
    return s;
}

glm::vec3 ColliderShape::halfExtents() const {
    switch (m_kind) {
        case ShapeKind::Box:
            return m_halfExtents;
        case ShapeKind::Sphere:
            return glm::vec3(m_radius);
        case ShapeKind::Capsule:
            return {m_radius, m_radius + cylinderHeight() * 0.5f, m_radius};
    }
    return m_halfExtents;
}

float ColliderShape::height() const {
    return m_kind == ShapeKind::Capsule ? std::max(m_height, 2.f * m_radius) : 2.f * m_radius;
}

float ColliderShape::cylinderHeight() const {
    return m_kind == ShapeKind::Capsule ? std::max(0.f, m_height - 2.f * m_radius) : 0.f;
}

bool ColliderShape::isValid() const {
    auto ok = [](float v) { return std::isfinite(v) && v > 0.f; };
    switch (m_kind) {
        case ShapeKind::Box:
            return ok(m_halfExtents.x) && ok(m_halfExtents.y) && ok(m_halfExtents.z);
        case ShapeKind::Sphere:
            return ok(m_radius);
        case ShapeKind::Capsule:
            return ok(m_radius) && ok(m_height);
    }
    return false;
}

float ColliderShape::signedDistance(glm::vec3 p) const {
    switch (m_kind) {
        case ShapeKind::Box: {
            const glm::vec3 q = glm::abs(p) - m_halfExtents;
            const float outside = glm::length(glm::max(q, glm::vec3(0.f)));
            const float inside = std::min(std::max(q.x, std::max(q.y, q.z)), 0.f);
            return outside + inside;
        }
        case ShapeKind::Sphere:
            return glm::length(p) - m_radius;
        case ShapeKind::Capsule: {
            const float half = cylinderHeight() * 0.5f;
            const glm::vec3 axisPoint{0.f, std::clamp(p.y, -half, half), 0.f};
            return glm::length(p - axisPoint) - m_radius;
        }
    }
    return 0.f;
}

glm::vec3 ColliderShape::surfaceNormal(glm::vec3 p) const {
    switch (m_kind) {
        case ShapeKind::Box: {
            // The face whose plane is nearest (outside: furthest out) wins.
            const glm::vec3 q = glm::abs(p) - m_halfExtents;
            int axis = 0;
            if (q.y > q[axis]) axis = 1;
            if (q.z > q[axis]) axis = 2;
            glm::vec3 n(0.f);
            n[axis] = p[axis] < 0.f ? -1.f : 1.f;
            return n;
        }
        case ShapeKind::Sphere: {
            const float len = glm::length(p);
            return len > 0.f ? p / len : glm::vec3(0.f, 1.f, 0.f);
        }
        case ShapeKind::Capsule: {
            const float half = cylinderHeight() * 0.5f;
            const glm::vec3 d = p - glm::vec3(0.f, std::clamp(p.y, -half, half), 0.f);
            const float len = glm::length(d);
            return len > 0.f ? d / len : glm::vec3(0.f, p.y < 0.f ? -1.f : 1.f, 0.f);
        }
    }
    return {0.f, 1.f, 0.f};
}

}  // namespace engine
