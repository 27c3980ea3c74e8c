#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class World;
class SceneObject;

/// Deep copies of object trees: names, tags, active flags, local transforms, and components
/// made through their type's factory with every configured field copied. References that
/// point inside the copied tree point to the copy's own objects and components; references
/// outside it are kept. Runtime state that is not a configured field is not copied.
class Cloner {
public:
    /// Copies `original` (a template root or any live object) into `world` under `parent`
    /// (null: a root) and adopts the copy: awake and onEnable run before this returns, starts
    /// are pending. Without `position`/`rotation` the copy keeps the original's local pose;
    /// given, they are world values. A component whose type has no factory is left out with an
    /// error in the world's log. Main thread.
    static SceneObject& instantiate(World& world, const SceneObject& original,
                                    SceneObject* parent = nullptr,
                                    std::optional<Vec3> position = std::nullopt,
                                    std::optional<Quat> rotation = std::nullopt);

    /// Copies `original`'s name, tag, active flag, local transform, components and children
    /// into `target`, an empty detached object (which may sit inside a bigger detached tree).
    /// Components that cannot be copied are left out and described in `problems`. Touches no
    /// live state, so a loader thread may call it on detached trees.
    static void copyInto(const SceneObject& original, SceneObject& target,
                         std::vector<std::string>& problems);
};

}  // namespace engine
