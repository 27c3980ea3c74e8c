#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

/// Static bodies never move on their own; kinematic ones move only where the caller puts them
/// (and push dynamic bodies); dynamic ones are simulated.
enum class BodyType : std::uint8_t { Static, Kinematic, Dynamic };

struct BodyDesc {
    BodyType type = BodyType::Dynamic;
    Vec3 position{0.f};
    Quat rotation{1.f, 0.f, 0.f, 0.f};
    /// Used by dynamic bodies; values at or below zero are read as 1.
    float mass = 1.f;
    bool useGravity = true;
    /// Keeps the body upright: contacts and impulses never turn it.
    bool freezeRotation = false;
    float linearDamping = 0.f;
    float angularDamping = 0.05f;
    Vec3 velocity{0.f};
};

}  // namespace engine
