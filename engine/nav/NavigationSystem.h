#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/nav/NavBakeSettings.h"
#include "engine/nav/NavMesh.h"

namespace engine {

class NavAgent;

/// The world's walkable area and its agents. The mesh is baked from the physics system's static
/// solid colliders that block navigation, and baked again before the next query or move once
/// they have changed (a level copy is built, a wall moves). Agents move in step 5 of the frame.
class NavigationSystem : public WorldSystem {
public:
    explicit NavigationSystem(World& world);
    int order() const override { return SystemOrder::kNavigation; }
    void advance(float dt) override;

    /// Agent size and cell size of the bake; changing them rebakes.
    void setBakeSettings(const NavBakeSettings& s);
    const NavBakeSettings& bakeSettings() const { return settings_; }
    /// The mesh, rebaked first when the static colliders changed.
    const NavMesh& mesh();
    bool nearestPoint(const Vec3& p, Vec3& out);
    bool findPath(const Vec3& from, const Vec3& to, NavPath& path);

    void addAgent(NavAgent& a);
    void removeAgent(NavAgent& a);

private:
    void bakeIfStale();

    NavBakeSettings settings_;
    NavMesh mesh_;
    uint64_t bakedVersion_ = ~0ull;
    std::vector<NavAgent*> agents_;
};

}  // namespace engine
