/*
 * Keeps one walkable mesh in step with the world's static colliders and moves the agents over it.
 * Queries and advance() first go through bakeIfStale(), which compares the physics system's static
 * version and the settings flag with the last bake. If either differs, it gathers the shapes, has
 * bakeOrRead() fill mesh_ and then tells the agents. Because baking waits for the next use, many
 * collider changes in between cost a single bake.
 */
#include "engine/nav/NavigationSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavBakeCache.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

namespace {

NavShape navShapeOf(const Collider& c) {
    const ColliderShape s = c.shape();
    const Vec3 centre = c.worldCenter();
    const Quat rotation = c.transform().rotation();
    switch (s.kind()) {
        case ShapeKind::Box:
            return NavShape::box(centre, s.halfExtents(), rotation);
        case ShapeKind::Sphere:
            return NavShape::sphere(centre, s.radius());
        case ShapeKind::Capsule: {
            // The bake knows upright capsules only; a tilted one blocks as its box.
            const Vec3 axis = rotation * kUp;
            // Lets the axis lean by about 2.5 degrees and still count as upright. The absolute
            // value accepts a capsule turned upside down, which has the same shape.
            if (std::abs(axis.y) > 0.999f)
                return NavShape::capsule(centre, s.radius(), s.cylinderHeight() * 0.5f);
            return NavShape::box(centre, Vec3(s.radius(), s.height() * 0.5f, s.radius()), rotation);
        }
    }
    return NavShape::box(centre, s.halfExtents(), rotation);
}

}  // namespace

NavigationSystem::NavigationSystem(World& world) : WorldSystem(world) {
    agents_.reserve(8);
}

// Only marks the mesh as stale; the bake waits for the next query or advance(). Setting equal
// values again also causes one.
void NavigationSystem::setBakeSettings(const NavBakeSettings& s) {
    settings_ = s;
    settingsChanged_ = true;
}

uint64_t NavigationSystem::staticVersion() {
    auto* physics = world_.findSystem<PhysicsSystem>();
    // Without physics the version stays at 0, which differs from the initial bakedVersion_ of all
    // ones, so a single bake of nothing runs and the mesh then counts as current.
    if (!physics) return 0;
    // Static colliders moved by code since the last fixed step count too.
    physics->syncTransforms();
    return physics->staticVersion();
}

bool NavigationSystem::stale() {
    return settingsChanged_ || staticVersion() != bakedVersion_;
}

void NavigationSystem::bakeIfStale() {
    // Agents replan while the new mesh is handed round: their queries must not bake again.
    if (baking_) return;
    const uint64_t version = staticVersion();
    if (!settingsChanged_ && version == bakedVersion_) return;
    baking_ = true;
    // Recorded before the outcome is known, so a bake that fails at version 7 is not tried again
    // on every query, only once the version changes or settings are set.
    bakedVersion_ = version;
    settingsChanged_ = false;
    shapeScratch_.clear();
    if (auto* physics = world_.findSystem<PhysicsSystem>()) {
        physics->staticColliders(colliderScratch_);
        for (const Collider* c : colliderScratch_)
            if (!c->isTrigger && c->navBlocking) shapeScratch_.push_back(navShapeOf(*c));
    }
    ++bakeCount_;
    bakeOrRead();
    // An index with the size read afresh each time keeps working if a call enables another agent
    // and agents_ reallocates.
    for (size_t i = 0; i < agents_.size(); ++i)
        agents_[i]->meshChanged(*this);
    baking_ = false;
}

void NavigationSystem::bakeOrRead() {
    const std::filesystem::path& folder = world_.engine().cacheFolder();
    // With no shapes the cache is passed by and a false result is not logged, since a world
    // without static colliders is no error.
    if (folder.empty() || shapeScratch_.empty()) {
        if (!mesh_.bake(shapeScratch_, settings_) && !shapeScratch_.empty())
            world_.log().error("navigation: the walkable area could not be baked: " +
                               mesh_.error());
        return;
    }
    const NavBakeCache cache(folder / "nav");
    const uint64_t key = NavBakeCache::key(shapeScratch_, settings_);
    std::string problem;
    // A hit has already filled mesh_. Any other result falls through to a bake, which replaces
    // whatever mesh_ holds; a plain miss does so without a message.
    const NavBakeCache::Found found = cache.load(key, settings_, mesh_, problem);
    if (found == NavBakeCache::Found::Hit) {
        ++cacheHits_;
        return;
    }
    if (found == NavBakeCache::Found::Damaged)
        world_.log().warning("navigation: " + problem + "; baking the walkable area again");
    if (!mesh_.bake(shapeScratch_, settings_)) {
        world_.log().error("navigation: the walkable area could not be baked: " + mesh_.error());
        return;
    }
    // Reached only after a successful bake, so failures are never kept. If storing fails, mesh_ is
    // still good to use and only the later time saving is lost.
    if (!cache.store(key, mesh_, problem))
        world_.log().warning("navigation: the bake is not kept: " + problem);
}

// The reference is to the member itself, so a later bake changes what the caller sees through it.
const NavMesh& NavigationSystem::mesh() {
    bakeIfStale();
    return mesh_;
}

bool NavigationSystem::nearestPoint(const Vec3& p, Vec3& out) {
    bakeIfStale();
    return mesh_.nearestPoint(p, out);
}

bool NavigationSystem::findPath(const Vec3& from, const Vec3& to, NavPath& path) {
    bakeIfStale();
    return mesh_.findPath(from, to, path);
}

void NavigationSystem::advance(float dt) {
    bakeIfStale();
    for (size_t i = 0; i < agents_.size(); ++i)
        agents_[i]->advance(*this, dt);
}

void NavigationSystem::addAgent(NavAgent& a) {
    // agentIndex_ doubles as the mark of being listed: -1 means not in agents_, so adding or
    // removing twice does nothing.
    if (a.agentIndex_ >= 0) return;
    a.agentIndex_ = static_cast<int>(agents_.size());
    agents_.push_back(&a);
}

void NavigationSystem::removeAgent(NavAgent& a) {
    if (a.agentIndex_ < 0) return;
    // Keeps the order agents move in; agents come and go rarely.
    agents_.erase(agents_.begin() + a.agentIndex_);
    // Agents behind the gap move down by one and must learn their new place: removing index 1 of
    // four turns 2 and 3 into 1 and 2. The removed agent's own index is reset last because the
    // loop starts from it.
    for (size_t i = static_cast<size_t>(a.agentIndex_); i < agents_.size(); ++i)
        agents_[i]->agentIndex_ = static_cast<int>(i);
    a.agentIndex_ = -1;
}

}  // namespace engine
