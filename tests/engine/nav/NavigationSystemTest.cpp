/*
 * Follows the navigation system inside running worlds: when it bakes, which colliders it takes in,
 * and how agents react to a new mesh. The tests change the scene and then ask for a path or the
 * mesh, relying on the system to notice the change itself, as none of them calls for a bake. Bake
 * counts show that it works only when something changed, and path lengths show which walls the
 * mesh knows about.
 */
#include "engine/nav/NavigationSystem.h"

#include <functional>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/data/Cloner.h"
#include "engine/data/Registry.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavComponents.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/runtime/FrameSystems.h"

using namespace engine;

namespace {

SceneObject& addBox(SceneObject& o, Vec3 centre, Vec3 size) {
    o.transform().setPosition(centre);
    o.addComponent<BoxCollider>().size = size;
    return o;
}

// A 20 x 20 m floor (top at y = 0) with a wall across x = 0 for z in [-3, 3], as a template.
std::unique_ptr<SceneObject> levelTemplate(World& world) {
    auto level = world.createDetached("Level");
    auto& floor = level->createChild("Floor");
    floor.addComponent<BoxCollider>().size = Vec3(20, 0.2f, 20);
    floor.transform().setLocalPosition(Vec3(0, -0.1f, 0));
    auto& wall = level->createChild("Wall");
    wall.addComponent<BoxCollider>().size = Vec3(0.4f, 2, 6);
    wall.transform().setLocalPosition(Vec3(0, 1, 0));
    return level;
}

TEST(NavigationSystem, RebakesWhenALevelCopyIsBuilt) {
    World world{frameSystems()};
    registerPhysicsComponents(world.registry());
    registerNavComponents(world.registry());
    NavigationSystem& nav = world.system<NavigationSystem>();
    NavPath path;
    EXPECT_FALSE(nav.findPath(Vec3(-5, 0, 0), Vec3(5, 0, 0), path)) << "nothing walkable yet";
    // Taken after the first query, so the checks below count only later bakes, whatever the empty
    // world cost.
    const uint64_t bakes = nav.bakeCount();

    const auto level = levelTemplate(world);
    SceneObject& copy = Cloner::instantiate(world, *level);
    ASSERT_TRUE(nav.findPath(Vec3(-5, 0, 0), Vec3(5, 0, 0), path));
    EXPECT_EQ(nav.bakeCount(), bakes + 1);
    // The straight way is 10 m. Even touching the wall's ends at (-0.2, 3) and (0.2, 3), the
    // detour is 2 * hypot(4.8, 3) + 0.4, about 11.7 m, and the agent's radius only adds to that.
    EXPECT_GT(path.length, 11.0f) << "round the copy's wall";
    world.runFrames(3);
    nav.findPath(Vec3(-5, 0, 0), Vec3(5, 0, 0), path);
    EXPECT_EQ(nav.bakeCount(), bakes + 1) << "no change, no bake";

    // The wall moves off the way: baked again before the next query.
    copy.findChild("Wall")->transform().setLocalPosition(Vec3(0, 1, 8));
    ASSERT_TRUE(nav.findPath(Vec3(-5, 0, 0), Vec3(5, 0, 0), path));
    EXPECT_EQ(nav.bakeCount(), bakes + 2);
    EXPECT_NEAR(path.length, 10, 1e-3f);

    world.destroy(copy);
    // A step is run between the removal and the query, so the test does not ask for the copy to be
    // gone at once.
    world.step();
    EXPECT_FALSE(nav.findPath(Vec3(-5, 0, 0), Vec3(5, 0, 0), path));
}

TEST(NavigationSystem, OnlyStaticSolidsThatBlockNavigationShapeTheWalkableArea) {
    struct Case {
        const char* name;
        std::function<void(SceneObject&)> make;
        bool blocks;
    };
    const Case cases[] = {
        {"a box", [](SceneObject& o) { o.addComponent<BoxCollider>(); }, true},
        {"a sphere", [](SceneObject& o) { o.addComponent<SphereCollider>(); }, true},
        {"a capsule", [](SceneObject& o) { o.addComponent<CapsuleCollider>(); }, true},
        {"a lying capsule",
         [](SceneObject& o) {
             o.transform().setEulerAngles(Vec3(0, 0, 90));
             o.addComponent<CapsuleCollider>();
         },
         true},
        {"a trigger volume", [](SceneObject& o) { o.addComponent<BoxCollider>().setTrigger(true); },
         false},
        {"a door leaf", [](SceneObject& o) { o.addComponent<BoxCollider>().setNavBlocking(false); },
         false},
        {"a box on a rigid body",
         [](SceneObject& o) {
             // Even a kinematic body, which forces do not move, keeps its collider out of the
             // mesh.
             o.addComponent<RigidBody>().isKinematic = true;
             o.addComponent<BoxCollider>();
         },
         false},
        {"a box below an agent",
         [](SceneObject& o) {
             o.addComponent<NavAgent>();
             // The collider sits on a child, so the agent has to be looked for further up the
             // hierarchy and not just on the same object.
             o.createChild("Body").addComponent<BoxCollider>();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world{frameSystems()};
        SceneObject& floor = world.createObject("Floor");
        addBox(floor, Vec3(0, -0.1f, 0), Vec3(20, 0.2f, 20));
        SceneObject& thing = world.createObject("Thing");
        thing.transform().setPosition(Vec3(2, 0.5f, 2));
        c.make(thing);
        NavigationSystem& nav = world.system<NavigationSystem>();
        // The agent's own placement may move the thing: look where it is now.
        const Vec3 at = thing.transform().position();
        // No step or path query comes first, so this relies on mesh() handing back a mesh that is
        // up to date with the colliders. The point is taken at floor height, where a blocking
        // shape leaves a gap.
        EXPECT_EQ(nav.mesh().isWalkable(Vec3(at.x, 0, at.z)), !c.blocks);
        // A second point far from the thing shows that the floor itself was baked, or an empty
        // mesh would pass the blocking cases.
        EXPECT_TRUE(nav.mesh().isWalkable(Vec3(-5, 0, -5)));
    }
}

TEST(NavigationSystem, AgentsReplanWhenAWallComesInTheirWay) {
    World world{frameSystems()};
    SceneObject& floor = world.createObject("Floor");
    addBox(floor, Vec3(0, -0.1f, 0), Vec3(20, 0.2f, 20));
    SceneObject& o = world.createObject("Neighbour");
    o.transform().setPosition(Vec3(-5, 0, 0));
    auto& agent = o.addComponent<NavAgent>();
    world.step();
    agent.setDestination(Vec3(5, 0, 0));
    // Read with no step in between, so setDestination must plan at once. The empty floor gives the
    // straight 10 m from x = -5 to 5.
    EXPECT_NEAR(agent.path().length, 10, 1e-3f);

    SceneObject& wall = world.createObject("Wall");
    addBox(wall, Vec3(0, 1, 0), Vec3(0.4f, 2, 6));
    world.step();
    // One step has to cover both the new bake and the new plan. The agent may walk a little in
    // that step, which the bound of 11 allows for, as the detour is at least about 11.7 m.
    EXPECT_GT(agent.remainingDistance(), 11.0f) << "round the new wall";
    // The goal must outlive the new plan: only the route changes.
    EXPECT_EQ(agent.destination(), Vec3(5, 0, 0));
}

}  // namespace
