// The shipped content: every file loads, the levels are complete and walkable, and the
// neighbour's animation data answers every animation state the game can ask for.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "ai/EnemyAnimationController.h"
#include "ai/Enemy_States.h"
#include "ai/WayPoint.h"
#include "ai/WayPointMovement.h"
#include "app/GameComponents.h"
#include "core/Constant.h"
#include "core/LevelData.h"
#include "engine/anim/AnimationData.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/data/Asset.h"
#include "engine/data/Registry.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/Template.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"

using namespace engine;

namespace {

const std::filesystem::path kContent = std::filesystem::path(TIPTOE_SOURCE_DIR) / "content";

// Content-relative paths of the .json files in one content folder, sorted.
std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> out;
    const auto dir = kContent / folder;
    if (!std::filesystem::is_directory(dir)) return out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            out.push_back(std::filesystem::relative(entry.path(), kContent).generic_string());
    std::sort(out.begin(), out.end());
    return out;
}

bool inside(const SceneObject* o, const SceneObject& root) {
    for (; o; o = o->parent())
        if (o == &root) return true;
    return false;
}

float flatDistance(const Vec3& a, const Vec3& b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

class Content : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The engine's components come with the game's, as for the running game.
        registerGameComponents(Registry::global());
        AssetCache::global().setRoot(kContent);
    }
    void SetUp() override { Constant::ResetForNewRun(); }

    // A live copy of a template file, checked to have loaded.
    SceneObject* instantiate(const std::string& path) {
        std::string error;
        auto t = AssetCache::global().load<Template>(path, error);
        EXPECT_TRUE(t) << error;
        return t ? &t->instantiate(world) : nullptr;
    }

    World world;
};

TEST_F(Content, EveryFileLoads) {
    const SceneLoader loader(world);
    struct Folder {
        const char* name;
        std::string (*load)(const SceneLoader&, const std::string&);
    };
    const Folder folders[] = {
        {"scenes",
         [](const SceneLoader& l, const std::string& p) { return l.buildScene(p).error; }},
        {"levels",
         [](const SceneLoader& l, const std::string& p) { return l.buildObject(p).error; }},
        {"prefabs",
         [](const SceneLoader& l, const std::string& p) { return l.buildObject(p).error; }},
        {"anim",
         [](const SceneLoader&, const std::string& p) {
             std::string error;
             AnimationData::loadAsset(kContent / p, error);
             return error;
         }},
        {"materials",
         [](const SceneLoader&, const std::string& p) {
             std::string error;
             Material::loadAsset(kContent / p, error);
             return error;
         }},
    };
    for (const Folder& f : folders) {
        const auto files = filesIn(f.name);
        EXPECT_FALSE(files.empty()) << "no content in " << f.name;
        for (const std::string& path : files)
            EXPECT_EQ(f.load(loader, path), "") << path;
    }
}

// What each generated level must offer the game.
struct LevelCase {
    const char* path;
    size_t minWayPoints;
    size_t minDoorways;
    bool hidingPlace;
};

const LevelCase kLevels[] = {
    {"levels/level1.json", 5, 5, true},
    {"levels/level_demo.json", 4, 2, true},
};

TEST_F(Content, LevelsHaveMarksRouteHintsDoorsAndHidingPlaces) {
    for (const LevelCase& c : kLevels) {
        SCOPED_TRACE(c.path);
        SceneObject* level = instantiate(c.path);
        ASSERT_TRUE(level);
        const auto* data = level->getComponent<LevelData>();
        ASSERT_TRUE(data);

        // Marks and waypoints are the copy's own objects, so the spawner moves to this level.
        ASSERT_TRUE(data->PlayerStartPosition && data->NeighbourStartPosition);
        EXPECT_TRUE(inside(&data->PlayerStartPosition->object(), *level));
        EXPECT_TRUE(inside(&data->NeighbourStartPosition->object(), *level));
        EXPECT_GE(data->levelWayPoints.size(), c.minWayPoints);
        std::set<const WayPoint*> distinct;
        std::set<Enemy_States> onReach;
        for (const WayPoint* wp : data->levelWayPoints) {
            ASSERT_TRUE(wp);
            SCOPED_TRACE(wp->object().name());
            EXPECT_TRUE(inside(&wp->object(), *level));
            EXPECT_EQ(wp->object().tag(), Constant::TAG::WAY_POINT);
            // Without an armed box volume the neighbour never arrives and the patrol stalls.
            const Collider* volume = wp->volume();
            ASSERT_TRUE(volume);
            EXPECT_TRUE(dynamic_cast<const BoxCollider*>(volume));
            EXPECT_GT(wp->waitTime, 0);
            EXPECT_GT(wp->navAgentSpeedToReach, 0);
            EXPECT_NE(wp->animationOnReach, Enemy_States::Attack);
            EXPECT_NE(wp->animationToReach, Enemy_States::Attack);
            distinct.insert(wp);
            onReach.insert(wp->animationOnReach);
        }
        EXPECT_EQ(distinct.size(), data->levelWayPoints.size()) << "a stop is listed twice";
        EXPECT_GE(onReach.size(), c.minWayPoints) << "stops should show different animations";
        EXPECT_TRUE(data->LoopMovement);
        ASSERT_FALSE(data->Hints.empty());
        for (const std::string& hint : data->Hints)
            EXPECT_FALSE(hint.empty());

        size_t doorways = 0;
        bool hidingPlace = false;
        for (const Collider* col : level->getComponentsInChildren<Collider>()) {
            const std::string& tag = col->object().tag();
            if (tag == Constant::TAG::DOOR && col->isTrigger) ++doorways;
            if (tag == Constant::TAG::HIDE_COl && col->isTrigger) hidingPlace = true;
            // A solid door collider that blocks navigation would cut the house in two.
            if (tag == Constant::TAG::DOOR && !col->isTrigger) {
                EXPECT_FALSE(col->navBlocking);
            }
        }
        EXPECT_GE(doorways, c.minDoorways);
        EXPECT_EQ(hidingPlace, c.hidingPlace);
        world.destroy(*level);
        world.step();
    }
}

TEST_F(Content, WalkableAreaJoinsThePlayerStartToEveryStop) {
    for (const LevelCase& c : kLevels) {
        SCOPED_TRACE(c.path);
        SceneObject* level = instantiate(c.path);
        ASSERT_TRUE(level);
        const auto* data = level->getComponent<LevelData>();
        ASSERT_TRUE(data && data->PlayerStartPosition && data->NeighbourStartPosition);
        world.step();

        NavigationSystem& nav = world.system<NavigationSystem>();
        ASSERT_TRUE(nav.mesh().baked()) << nav.mesh().error();
        const Vec3 player = data->PlayerStartPosition->position();
        const Vec3 neighbour = data->NeighbourStartPosition->position();
        EXPECT_TRUE(nav.mesh().isWalkable(player));
        EXPECT_TRUE(nav.mesh().isWalkable(neighbour));

        NavPath path;
        for (const WayPoint* wp : data->levelWayPoints) {
            SCOPED_TRACE(wp->object().name());
            const Vec3 stop = wp->transform().position();
            // The neighbour must be able to stand on the stop itself, or he stops short of
            // its volume and never arrives.
            EXPECT_TRUE(nav.mesh().isWalkable(stop));
            for (const Vec3& from : {player, neighbour}) {
                ASSERT_TRUE(nav.findPath(from, stop, path));
                EXPECT_TRUE(path.complete);
                ASSERT_FALSE(path.corners.empty());
                EXPECT_LT(flatDistance(path.corners.back(), stop), 0.15f);
            }
        }
        world.destroy(*level);
        world.step();
    }
}

// The neighbour as a gameplay scene sets him up: agent, patrol, animation switch, and the body
// prefab with the animator and the collider that enters the waypoint volumes.
constexpr const char* kNeighbourScene = R"({"objects": [{
    "name": "Neighbour", "tag": "Enemy", "active": false,
    "components": [
      {"type": "NavAgent", "radius": 0.3, "speed": 1.5},
      {"type": "EnemyAnimationController", "animatorController": "Neighbour/Body"},
      {"type": "NeighbourController", "enemyAnimationController": "Neighbour",
       "EnemyAnimator": "Neighbour/Body"},
      {"type": "WayPointMovement", "Obj": "Neighbour/Body"}],
    "children": [{"template": "prefabs/neighbour_body.json", "name": "Body"}]}]})";

const char* stateName(Enemy_States s) {
    for (const auto& e : EnumNames<Enemy_States>::entries)
        if (e.value == s) return e.name;
    return "?";
}

TEST_F(Content, NeighbourWalksTheWholeRouteAndShowsEachStop) {
    Constant::survivalMode = false;
    for (const LevelCase& c : kLevels) {
        SCOPED_TRACE(c.path);
        SceneObject* level = instantiate(c.path);
        ASSERT_TRUE(level);
        const auto* data = level->getComponent<LevelData>();
        ASSERT_TRUE(data && data->NeighbourStartPosition);
        const SceneLoader loader(world);
        auto built = loader.buildSceneFromText(kNeighbourScene, "neighbour");
        ASSERT_TRUE(built.ok()) << built.error;
        SceneObject& neighbour = *built.roots.front();
        loader.adopt(std::move(built));
        neighbour.transform().setPosition(data->NeighbourStartPosition->position());
        neighbour.transform().setRotation(data->NeighbourStartPosition->rotation());
        neighbour.setActive(true);
        auto* patrol = neighbour.getComponent<WayPointMovement>();
        auto* switcher = neighbour.getComponent<EnemyAnimationController>();
        ASSERT_TRUE(patrol && switcher && switcher->animatorController);
        const auto& route = data->levelWayPoints;
        patrol->Init(route, data->NeighborWaitBefore1stMove, data->LoopMovement);

        // An arrival disarms the stop's volume; record each one with what he shows there.
        std::vector<std::string> seen, expected;
        for (const WayPoint* wp : route)
            expected.push_back(wp->object().name() + " " + stateName(wp->animationOnReach));
        expected.push_back(expected.front());  // the route loops
        int last = -1;
        for (int frame = 0; frame < 60 * 300 && seen.size() < expected.size(); ++frame) {
            world.step();
            const int at = patrol->nextLocation;
            if (at < 0 || at == last || route[static_cast<size_t>(at)]->volume()->enabled())
                continue;
            last = at;
            const WayPoint& wp = *route[static_cast<size_t>(at)];
            world.step();  // the state is applied in this frame's animation step
            seen.push_back(wp.object().name() + " " + switcher->animatorController->stateName());
            EXPECT_LT(flatDistance(neighbour.transform().position(), wp.transform().position()),
                      0.8f)
                << wp.object().name();
        }
        EXPECT_EQ(seen, expected);
        world.destroy(neighbour);
        world.destroy(*level);
        world.step();
    }
}

class NeighbourBody : public Content {
protected:
    void SetUp() override {
        Content::SetUp();
        body = instantiate("prefabs/neighbour_body.json");
        ASSERT_TRUE(body);
        animator = body->getComponent<Animator>();
        ASSERT_TRUE(animator && animator->data());
        world.step();
    }
    SceneObject* body = nullptr;
    Animator* animator = nullptr;
};

TEST_F(NeighbourBody, EveryAnimValueSelectsTheStateOfItsName) {
    EXPECT_EQ(animator->stateName(), "IDLE");
    ASSERT_TRUE(animator->bone("Head"));
    EXPECT_EQ(animator->bone("Head")->name(), "Head");
    // In enum order, so each value has to switch away from the state of the one before.
    for (const auto& entry : EnumNames<Enemy_States>::entries) {
        if (entry.value == Enemy_States::Attack) continue;
        SCOPED_TRACE(entry.name);
        animator->setInteger("Anim", static_cast<int>(entry.value));
        world.step();
        EXPECT_EQ(animator->stateName(), entry.name);
    }
}

TEST_F(NeighbourBody, AttackPlaysOutAndHandsBackToAnim) {
    animator->setInteger("Anim", static_cast<int>(Enemy_States::Run));
    world.step();
    ASSERT_EQ(animator->stateName(), "Run");
    animator->setTrigger("Attack");
    world.step();
    EXPECT_EQ(animator->stateName(), "Attack");
    // Holding "Anim" does not cut the attack short.
    world.runFrames(10);
    EXPECT_EQ(animator->stateName(), "Attack");
    world.runFrames(60);
    EXPECT_EQ(animator->stateName(), "Run");
    EXPECT_FALSE(animator->getTrigger("Attack"));
}

TEST_F(NeighbourBody, EveryClipPosesEveryJoint) {
    // A clip that leaves a joint out would keep the previous state's pose of that limb.
    const AnimationData& data = *animator->data();
    ASSERT_FALSE(data.clips().empty());
    std::set<int> joints;
    for (const auto& t : data.clips().front().tracks)
        joints.insert(t.path);
    for (const auto& clip : data.clips()) {
        SCOPED_TRACE(clip.name);
        std::set<int> keyed;
        for (const auto& t : clip.tracks) {
            EXPECT_FALSE(t.rotation.empty()) << data.paths()[static_cast<size_t>(t.path)];
            keyed.insert(t.path);
        }
        EXPECT_EQ(keyed, joints);
    }
}

}  // namespace
