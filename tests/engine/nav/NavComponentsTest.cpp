/*
 * Covers the navigation components as they arrive from scene text. One test loads a whole level,
 * steps the world once and looks at where the agent ended up and how often the mesh was baked. The
 * other feeds in single components with values out of range and expects loading to fail.
 */
#include "engine/nav/NavComponents.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/data/Registry.h"
#include "engine/data/SceneLoader.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/runtime/FrameSystems.h"
#include "support/LoadError.h"

using namespace engine;

namespace {

TEST(NavComponents, AnAgentLoadedBeforeItsLevelIsPlacedOnTheFinishedMesh) {
    World world{frameSystems()};
    registerPhysicsComponents(world.registry());
    registerNavComponents(world.registry());
    SceneLoader loader(world);
    // The agent comes first in the file, a little above the floor and too near a crate: it
    // must land on the floor the rest of the file builds, clear of the crate.
    auto built = loader.buildSceneFromText(R"({ "objects": [
        { "name": "Neighbour", "position": [0.6, 0.2, 0], "components": [
            { "type": "NavAgent", "speed": 1.5, "angularSpeed": 200, "acceleration": 0,
              "stoppingDistance": 0.5, "radius": 0.35, "height": 1.7,
              "updateRotation": false } ] },
        { "name": "Floor", "position": [0, -0.1, 0], "components": [
            { "type": "BoxCollider", "size": [10, 0.2, 10] } ] },
        { "name": "Crate", "position": [0, 0.5, 0], "components": [
            { "type": "BoxCollider", "size": [1, 1, 1] } ] } ] })",
                                           "level.json");
    ASSERT_TRUE(built.ok()) << built.error;
    loader.adopt(std::move(built));
    auto* agent = world.find("Neighbour")->getComponent<NavAgent>();
    EXPECT_FLOAT_EQ(agent->speed, 1.5f);
    EXPECT_FLOAT_EQ(agent->stoppingDistance, 0.5f);
    EXPECT_FALSE(agent->updateRotation);

    // Placement is checked after a single step and without a destination, so the agent's move
    // comes from being put on the mesh and not from walking.
    world.step();
    const Vec3 p = agent->transform().position();
    EXPECT_NEAR(p.y, 0, 1e-4f) << "on the floor";
    // The crate's side is at x = 0.5 and the agent was loaded at 0.6, too close to it. The
    // tolerance is a little over 0.1, so x may end between 0.69 and 0.91.
    EXPECT_NEAR(p.x, 0.5f + 0.3f, 0.11f) << "beside the crate, an agent radius away";
    EXPECT_EQ(world.system<NavigationSystem>().bakeCount(), 1u) << "one bake for the level";
}

TEST(NavComponents, BadValuesAreLoadErrors) {
    // Each row pairs the JSON for one bad field with that field's name. Zero is refused for the
    // radius, while the level above loads with an acceleration of 0, so the limits differ by
    // field.
    const char* cases[][2] = {
        {R"("type": "NavAgent", "speed": -1)", "speed"},
        {R"("type": "NavAgent", "radius": 0)", "radius"},
        {R"("type": "NavAgent", "stoppingDistance": -0.5)", "stoppingDistance"},
    };
    for (const auto& c : cases)
        expectLoadError(c[0], c[1], loadComponentWith(registerNavComponents));
}

}  // namespace
