#pragma once
#include <string>
#include <variant>

#include "engine/core/Math.h"

namespace engine {

class SceneObject;

/// The optional argument of an operation reached by name (delayed calls, animation events,
/// button bindings, routines started by name).
using Value = std::variant<std::monostate, int, float, bool, std::string, Vec2, Vec3, SceneObject*>;

}  // namespace engine
