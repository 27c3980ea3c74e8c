/*
 * Runs a level spawner inside small hand-built gameplay scenes and checks which level it builds
 * and in what order it sets the scene up. A test makes a World on the fixture's engine, has
 * buildScene assemble and adopt the scene, then steps the world. The level number is settled
 * during adoption, while the built level is looked at after the start pass. Probe components write
 * to one shared journal, from which the tests read the order of events. The level number, replay
 * request and hint count are static values that outlive a World.
 */
#include <gtest/gtest.h>

#include "ai/AiComponents.h"
#include "ai/WayPointMovement.h"
#include "core/Constant.h"
#include "core/CoreComponents.h"
#include "core/LevelSpawner.h"
#include "core/PreferenceManager.h"
#include "engine/core/World.h"
#include "engine/data/ContentDir.h"
#include "engine/data/Registry.h"
#include "engine/data/Template.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "player/HintManager.h"
#include "player/PlayerComponents.h"
#include "support/GameWorld.h"
#include "support/Journal.h"

using namespace engine;

namespace {

// SetUp clears this, otherwise a line left by an earlier test could satisfy a later check.
Journal journal;

// On the neighbour: what the world looks like at the moment he is activated.
class NeighbourProbe : public Component {
public:
    void awake() override {
        const Vec3 p = transform().position();
        const auto* patrol = object().getComponent<WayPointMovement>();
        // A missing WayPointMovement also reads as "after route", so the expected "before route"
        // proves both that the component is there and that its list is still empty.
        journal.add("neighbour awake at " + std::to_string(int(p.x)) + "," +
                    std::to_string(int(p.z)) +
                    (patrol && patrol->wayPointsData.empty() ? " before route" : " after route"));
    }
};

// On the hint bar: what the world looks like when the first hint is shown.
class HintbarProbe : public Component {
public:
    // Must be set before the bar is first activated, because awake follows it without a null
    // check.
    SceneObject* player = nullptr;
    void awake() override {
        journal.add("hint bar shown, player at " +
                    std::to_string(int(player->transform().position().x)) + ", HintCount " +
                    std::to_string(Constant::HintCount));
    }
};

// Anywhere in the scene: the level number its start sees.
class StartProbe : public Component {
public:
    std::string name;
    void awake() override { journal.add(name + " awake"); }
    void start() override {
        journal.add(name + " start sees level " + std::to_string(Constant::CurrLevel));
    }
};

// A level template: marks, three waypoints and hints, with the neighbour's mark at (x, 0, 5).
std::shared_ptr<Template> makeLevel(Engine& engine, const std::string& name, float x) {
    auto root = engine.contentWorld().createDetached(name);
    LevelData& data = root->addComponent<LevelData>();
    SceneObject& neighbourMark = root->createChild("NeighbourStart");
    neighbourMark.transform().setLocalPosition({x, 0, 5});
    neighbourMark.transform().setLocalEulerAngles({0, 90, 0});
    SceneObject& playerMark = root->createChild("PlayerStart");
    // One unit beside the neighbour's mark, so the two cannot be confused: for L1, x is 10 and the
    // player stands at 11, the number the hint bar's probe reports.
    playerMark.transform().setLocalPosition({x + 1, 0, -5});
    for (int i = 0; i < 3; ++i) {
        SceneObject& wp = root->createChild("WayPoint" + std::to_string(i));
        data.levelWayPoints.push_back(&wp.addComponent<WayPoint>());
    }
    // Like the waypoints, these point into the template's own tree. A built copy needs pointers
    // into itself, which the first test checks for the route.
    data.NeighbourStartPosition = &neighbourMark.transform();
    data.PlayerStartPosition = &playerMark.transform();
    data.NeighborWaitBefore1stMove = 2;
    data.LoopMovement = true;
    data.Hints = {name + " hint 1", name + " hint 2"};
    return std::make_shared<Template>(std::move(root));
}

class Spawner : public ::testing::Test {
protected:
    void SetUp() override {
        Constant::survivalMode = false;  // a level chosen from the menu walks its route in order
        journal.clear();
    }

    // The gameplay scene as the loader would build it: detached, then adopted at once.
    LevelSpawner& buildScene(World& world, std::vector<SceneObject*>* toEnable = nullptr) {
        // Built detached so that the pointers below are all set before adopt wakes the components.
        auto scene = world.createDetached("Scene");
        SceneObject& neighbour = scene->createChild("Neighbour");
        // Inactive, so adopting the scene does not wake him and his probe records the moment the
        // spawner activates him.
        neighbour.setActive(false);
        neighbour.addComponent<WayPointMovement>();
        neighbour.addComponent<NeighbourProbe>();
        SceneObject& player = scene->createChild("Player");
        SceneObject& hints = scene->createChild("Hints");
        HintManager& hm = hints.addComponent<HintManager>();
        SceneObject& bar = hints.createChild("Hintbar");
        bar.setActive(false);
        bar.addComponent<HintbarProbe>().player = &player;
        hm.Hintbar = &bar;
        hm.HintText = &bar.createChild("HintText").addComponent<Text>();
        scene->createChild("Other").addComponent<StartProbe>().name = "other";
        LevelSpawner& spawner = scene->createChild("Spawner").addComponent<LevelSpawner>();
        // Level numbers count from 1: number 1 picks the first entry, and 9 finds none.
        spawner.level = {levels.begin(), levels.end()};
        spawner.Neighbor = &neighbour;
        spawner.Player = &player;
        spawner.hintManager = &hm;
        if (toEnable) spawner.ObjectsToEnable = *toEnable;
        world.adopt(std::move(scene));
        return spawner;
    }

    // The worlds of one test share it, as the scenes of one run of the game do.
    GameEngine engine;
    // Must stay below engine: members are initialised in order of declaration, and makeLevel
    // already uses the engine.
    std::vector<std::shared_ptr<const Template>> levels = {
        makeLevel(engine, "L1", 10), makeLevel(engine, "L2", 20), makeLevel(engine, "L3", 30)};
};

TEST_F(Spawner, EmptyStoreBuildsLevelOneInOrder) {
    World world(engine);
    LevelSpawner& spawner = buildScene(world);
    EXPECT_EQ(LevelSpawner::currentLevel, 1);
    EXPECT_EQ(Constant::CurrLevel, 1) << "fixed when the spawner wakes, before any start";
    world.step();

    ASSERT_NE(spawner.builtLevel(), nullptr);
    EXPECT_EQ(spawner.builtLevel()->object().name(), "L1");
    EXPECT_TRUE(spawner.builtLevel()->object().live());
    // The neighbour stood on his mark when activated, and got his route after that.
    EXPECT_TRUE(journal.has("neighbour awake at 10,5 before route"));
    EXPECT_TRUE(journal.has("hint bar shown, player at 11, HintCount 0"));
    EXPECT_TRUE(journal.has("other start sees level 1"));

    SceneObject& neighbour = *spawner.Neighbor;
    EXPECT_NEAR(neighbour.transform().eulerAngles().y, 90, 1e-3);
    auto& patrol = *neighbour.getComponent<WayPointMovement>();
    ASSERT_EQ(patrol.wayPointsData.size(), 3u);
    EXPECT_TRUE(patrol.wayPointsData[0]->object().isDescendantOf(spawner.builtLevel()->object()))
        << "the route is the copy's own waypoints";
    EXPECT_TRUE(patrol.isLoop);
    EXPECT_EQ(spawner.hintManager->HintText->text, "L1 hint 1");
    EXPECT_EQ(Constant::HintCount, 1);

    // The first move comes after the level's first wait of 2 s.
    world.runFrames(100);
    // At 1/60 s a frame, the step above and these 100 frames make about 1.68 s, short of the 2 s
    // wait. The next 30 bring it to about 2.18 s, and the index goes from -1, no waypoint yet, to
    // 0.
    EXPECT_EQ(patrol.nextLocation, -1);
    world.runFrames(30);
    EXPECT_EQ(patrol.nextLocation, 0);
}

TEST_F(Spawner, ReplayRequestIsUsedOnceThenStoredLevelAgain) {
    Constant::ReplayLevel = 2;
    {
        World world(engine);
        // Stored level and replay request differ, so the name of the built level tells which one
        // was used: L2 for the request, then L3 from the store in the second world.
        PreferenceManager::setCurrentLevel(world, 3);
        LevelSpawner& spawner = buildScene(world);
        world.step();
        EXPECT_EQ(spawner.builtLevel()->object().name(), "L2");
        EXPECT_EQ(Constant::ReplayLevel, 0);
        EXPECT_EQ(Constant::CurrLevel, 2);
    }
    World world(engine);
    LevelSpawner& spawner = buildScene(world);
    world.step();
    EXPECT_EQ(spawner.builtLevel()->object().name(), "L3");
    EXPECT_EQ(LevelSpawner::currentLevel, 3);
}

TEST_F(Spawner, HintCountStartsAtZeroWhateverTheLastLevelLeft) {
    // L1 has two hints, so a count of 7 carried over would point past its list.
    Constant::HintCount = 7;
    World world(engine);
    LevelSpawner& spawner = buildScene(world);
    world.step();
    EXPECT_EQ(spawner.hintManager->HintText->text, "L1 hint 1");
}

// Progress can store the level after the last one shipped: nothing is built, and at the end of
// the frame the menu replaces the empty house.
TEST_F(Spawner, LevelWithoutTemplateBuildsNothingAndGoesBackToTheMenu) {
    World world(engine);
    ContentDir content(world.assets());
    content.write("scenes/Menu.json", R"({ "objects": [ { "name": "MenuRoot" } ] })");
    PreferenceManager::setCurrentLevel(world, 9);
    LevelSpawner& spawner = buildScene(world);
    // Use this and spawner only before world.step() below, which removes the gameplay scene they
    // belong to.
    SceneObject& neighbour = *spawner.Neighbor;
    const size_t before = world.liveObjects().size();
    // Runs the pending starts without ending the frame, so the checks see the scene after the
    // failed build but before the menu replaces it.
    world.flushStarts();
    EXPECT_EQ(spawner.builtLevel(), nullptr);
    EXPECT_EQ(world.liveObjects().size(), before);
    EXPECT_FALSE(neighbour.activeSelf()) << "the neighbour stays as the scene put him";
    EXPECT_TRUE(world.log().contains("no template for level 9"));
    EXPECT_EQ(world.find("MenuRoot"), nullptr) << "the menu comes at the frame's end";
    world.step();
    EXPECT_EQ(world.system<SceneManager>().currentSceneName(), "Menu");
    EXPECT_NE(world.find("MenuRoot"), nullptr);
    EXPECT_EQ(world.find("Spawner"), nullptr) << "the gameplay scene is gone";
}

TEST_F(Spawner, ObjectsToEnableAreActivatedInOrderWhenTheSpawnerWakes) {
    World world(engine);
    SceneObject& a = world.createObject("a");
    a.setActive(false);
    a.addComponent<StartProbe>().name = "a";
    SceneObject& b = world.createObject("b");
    b.setActive(false);
    b.addComponent<StartProbe>().name = "b";
    // The reverse of the order of creation, so b can wake before a only if the list decides.
    std::vector<SceneObject*> list{&b, &a};
    buildScene(world, &list);
    EXPECT_TRUE(a.activeSelf());
    EXPECT_LT(journal.at("b awake"), journal.at("a awake"));
    world.step();
    EXPECT_LT(journal.at("a awake"), journal.at("neighbour awake at 10,5 before route"));
}

}  // namespace
