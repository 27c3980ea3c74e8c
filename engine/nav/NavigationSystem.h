#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/WorldSystem.h"
#include "engine/nav/NavBakeSettings.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavShape.h"

namespace engine {

class Collider;
class NavAgent;

/// The world's walkable area and its agents. The mesh is baked from the physics system's static
/// solid colliders that block navigation (boxes, spheres and capsules as they stand in the
/// world), and baked again before the next query or move once they have changed (a level copy
/// is built, a wall moves); every agent then stays on the new mesh and replans its path. With the
/// engine's cache folder set, a bake is kept there and read back by the next world that bakes
/// the same colliders (NavBakeCache). Agents
/// move in step 5 of the frame, in the order they were enabled. Main thread only.
class NavigationSystem : public WorldSystem {
public:
    explicit NavigationSystem(World& world);
    void advance(float dt) override;

    /// Agent size and cell size of the bake; changing them rebakes.
    void setBakeSettings(const NavBakeSettings& s);
    /// The mesh, rebaked first when the static colliders changed.
    const NavMesh& mesh();
    bool nearestPoint(const Vec3& p, Vec3& out);
    bool findPath(const Vec3& from, const Vec3& to, NavPath& path);
    /// Whether the next query would bake first.
    bool stale();
    /// Bakes run so far (a bake of nothing counts too, and so does one read back from the
    /// engine's cache folder).
    uint64_t bakeCount() const { return bakeCount_; }
    /// Of those, the ones read back from the cache instead of baked.
    uint64_t cacheHits() const { return cacheHits_; }

    void addAgent(NavAgent& a);
    void removeAgent(NavAgent& a);

private:
    void bakeIfStale();
    /// The mesh of shapeScratch_: read from the engine's cache folder when a bake of the same
    /// input is kept there, else baked (and kept). A damaged or mismatched file is reported,
    /// baked over and replaced.
    void bakeOrRead();
    uint64_t staticVersion();

    NavBakeSettings settings_;
    NavMesh mesh_;
    uint64_t bakedVersion_ = ~0ull;
    uint64_t bakeCount_ = 0;
    uint64_t cacheHits_ = 0;
    bool settingsChanged_ = false;
    bool baking_ = false;
    std::vector<NavAgent*> agents_;
    std::vector<Collider*> colliderScratch_;
    std::vector<NavShape> shapeScratch_;
};

}  // namespace engine
