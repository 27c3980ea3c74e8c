#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/physics/BodyId.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

/// Settings of a new collider. The pose is the world pose of the collider's object, or, when
/// `body` is set, its pose in the body's frame; `centre` is an offset in the collider's own frame.
struct ColliderDesc {
    ColliderShape shape = ColliderShape::box(Vec3(1.f));
    Vec3 centre{0.f};
    Vec3 position{0.f};
    Quat rotation{1.f, 0.f, 0.f, 0.f};
    bool enabled = true;
    bool trigger = false;
    /// 0..31; the scene's layer matrix decides which layers meet.
    int layer = 0;
    /// Handed back in trigger events and hits; the scene never interprets it.
    std::uint64_t userId = 0;
    void* userData = nullptr;
    BodyId body{};
};

}  // namespace engine
