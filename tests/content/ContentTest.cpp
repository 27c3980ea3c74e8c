// The shipped content: every file loads, the levels are complete and walkable, and the
// neighbour's animation data answers every animation state the game can ask for.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "ai/AlertComponent.h"
#include "ai/EnemyAnimationController.h"
#include "ai/Enemy_States.h"
#include "ai/NeighbourController.h"
#include "ai/WayPoint.h"
#include "ai/WayPointMovement.h"
#include "app/GameComponents.h"
#include "core/Constant.h"
#include "core/LevelData.h"
#include "engine/anim/AnimationData.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/data/Asset.h"
#include "engine/data/Registry.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/Template.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "support/GameWorld.h"
#include "world/DoorManual.h"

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
    Content() { world.assets().setRoot(kContent); }

    // A live copy of a template file, checked to have loaded.
    SceneObject* instantiate(const std::string& path) {
        std::string error;
        auto t = world.assets().load<Template>(path, error);
        EXPECT_TRUE(t) << error;
        return t ? &t->instantiate(world) : nullptr;
    }

    // A live level with its start and the door the player comes in by; all set, or the
    // failure is reported and `door` is null.
    struct Entrance {
        SceneObject* level = nullptr;
        const LevelData* data = nullptr;
        const SceneObject* door = nullptr;
    };
    Entrance enter(const char* path, const char* doorPath) {
        Entrance e;
        e.level = instantiate(path);
        if (!e.level) return e;
        e.data = e.level->getComponent<LevelData>();
        if (!e.data || !e.data->PlayerStartPosition) {
            ADD_FAILURE() << path << ": no LevelData with a player start";
            return e;
        }
        e.door = e.level->findChild(doorPath);
        if (!e.door) ADD_FAILURE() << path << ": no " << doorPath;
        return e;
    }

    GameWorld world;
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
        {"showcase",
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

// Calls `found(value, pointer)` for every "tag" key anywhere in `j`.
template <class Found>
void forEachTag(const nlohmann::json& j, const std::string& pointer, const Found& found) {
    if (j.is_object()) {
        for (const auto& [key, value] : j.items()) {
            if (key == "tag") found(value, pointer + "/tag");
            forEachTag(value, pointer + "/" + key, found);
        }
    } else if (j.is_array()) {
        for (size_t i = 0; i < j.size(); ++i)
            forEachTag(j[i], pointer + "/" + std::to_string(i), found);
    }
}

TEST_F(Content, TagsAndSceneNames) {
    std::set<std::string> tags;
    for (const std::string* tag : Constant::TAG::ALL)
        tags.insert(*tag);
    EXPECT_EQ(tags.size(), Constant::TAG::ALL.size()) << "two tag constants share a name";
    int used = 0;
    for (const std::string& path : filesIn(".")) {
        std::ifstream in(kContent / path);
        const auto json = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(json.is_discarded()) << path << ": malformed JSON";
        forEachTag(json, "", [&](const nlohmann::json& tag, const std::string& at) {
            ++used;
            EXPECT_TRUE(tag.is_string() && tags.count(tag.get<std::string>()))
                << path << ": " << at << ": " << tag.dump() << " is not a tag of Constant::TAG";
        });
    }
    EXPECT_GT(used, 0) << "no tags found under " << kContent;

    std::set<std::string> scenes;
    for (const std::string* scene : Constant::SCENE::ALL)
        scenes.insert("scenes/" + *scene + ".json");
    const auto sceneFiles = filesIn("scenes");
    EXPECT_FALSE(sceneFiles.empty());
    for (const std::string& path : sceneFiles)
        EXPECT_TRUE(scenes.count(path)) << path << " is not named by Constant::SCENE";
}

// The rectangle a UI element is laid out in: its nearest ancestor's rectangle, or the whole
// canvas below a canvas.
Rect parentRect(const RectTransform& r) {
    for (const SceneObject* o = r.object().parent(); o; o = o->parent()) {
        if (const Canvas* c = o->getComponent<Canvas>()) return {Vec2(0), c->size()};
        if (const auto* p = o->getComponent<RectTransform>()) return p->canvasRect();
    }
    return {Vec2(0), r.world().system<UiSystem>().screenSize()};
}

std::string uiPath(const SceneObject& o) {
    return o.parent() ? uiPath(*o.parent()) + "/" + o.name() : o.name();
}

TEST_F(Content, SceneUiElementsStayInsideTheirParents) {
    // At the reference resolution, where a canvas is exactly 1280 x 720 units.
    world.system<UiSystem>().setScreenSize({1280, 720});
    const SceneLoader loader(world);
    for (const std::string& file : filesIn("scenes")) {
        SCOPED_TRACE(file);
        auto built = loader.buildScene(file);
        ASSERT_TRUE(built.ok()) << built.error;
        for (const auto& root : built.roots)
            for (const RectTransform* r : root->getComponentsInChildren<RectTransform>(true)) {
                if (r->object().getComponent<Canvas>()) continue;
                SCOPED_TRACE(uiPath(r->object()));
                const Rect outer = parentRect(*r), inner = r->canvasRect();
                EXPECT_GT(inner.width(), 0);
                EXPECT_GT(inner.height(), 0);
                EXPECT_TRUE(outer.contains(inner.min) && outer.contains(inner.max))
                    << "(" << inner.min.x << ", " << inner.min.y << ")-(" << inner.max.x << ", "
                    << inner.max.y << ") spills out of (" << outer.min.x << ", " << outer.min.y
                    << ")-(" << outer.max.x << ", " << outer.max.y << ")";
            }
    }
}

TEST_F(Content, GameplayHudElementsCoverTheirPlannedAreas) {
    world.system<UiSystem>().setScreenSize({1280, 720});
    const SceneLoader loader(world);
    auto built = loader.buildScene("scenes/GamePlay.json");
    ASSERT_TRUE(built.ok()) << built.error;
    auto find = [&built](const std::string& want) -> const RectTransform* {
        for (const auto& root : built.roots)
            for (const RectTransform* r : root->getComponentsInChildren<RectTransform>(true))
                if (uiPath(r->object()) == want) return r;
        return nullptr;
    };
    // Canvas units, origin bottom-left, on the 1280 x 720 reference canvas.
    struct Area {
        const char* path;
        Rect rect;
    };
    const Area areas[] = {
        {"HUD/HUDITems", {{0, 0}, {1280, 720}}},
        {"HUD/HUDITems/LookArea", {{640, 0}, {1280, 720}}},
        {"HUD/HUDITems/Joystick", {{60, 60}, {300, 300}}},
        {"HUD/HUDITems/SprintButton", {{1060, 100}, {1180, 220}}},
        // Just below the hint bar. The fill covers the bar exactly, so a full fill is a full bar.
        {"HUD/HUDITems/StaminaBar", {{708, 596}, {988, 612}}},
        {"HUD/HUDITems/StaminaBar/Fill", {{708, 596}, {988, 612}}},
        {"HUD/LevelWinScreen", {{0, 0}, {1280, 720}}},
        {"HUD/LevelFailScreen", {{0, 0}, {1280, 720}}},
        {"HUD/PauseScreen", {{0, 0}, {1280, 720}}},
        // Top right, clear of the second camera's window at either size, left of the buttons.
        {"HintManager/Hintbar", {{656, 620}, {1040, 700}}},
        // Clear of the hint icon at the bar's left end.
        {"HintManager/Hintbar/HintText", {{730, 620}, {1034, 700}}},
    };
    for (const Area& a : areas) {
        SCOPED_TRACE(a.path);
        const RectTransform* r = find(a.path);
        ASSERT_TRUE(r);
        const Rect got = r->canvasRect();
        for (int i = 0; i < 2; ++i) {
            EXPECT_NEAR(got.min[i], a.rect.min[i], 0.01f);
            EXPECT_NEAR(got.max[i], a.rect.max[i], 0.01f);
        }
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
    {"levels/level2.json", 4, 2, true},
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

// Where each level lets the player in: the doorway he starts outside of.
struct EntranceCase {
    const char* path;
    const char* door;
};

const EntranceCase kEntrances[] = {
    {"levels/level1.json", "House/Doors/FrontDoor"},
    {"levels/level2.json", "House/Doors/Entrance"},
};

TEST_F(Content, PlayerStartsOnTheYardFacingTheEntrance) {
    for (const EntranceCase& c : kEntrances) {
        SCOPED_TRACE(c.path);
        const auto [level, data, door] = enter(c.path, c.door);
        ASSERT_TRUE(door);
        world.step();

        const Transform& start = *data->PlayerStartPosition;
        RaycastHit hit;
        ASSERT_TRUE(world.system<PhysicsSystem>().raycast(start.position() + Vec3(0, 1, 0),
                                                          {0, -1, 0}, 3, hit));
        // The house's floors and the yard are separate slabs, so the ground says which it is.
        EXPECT_EQ(hit.collider->object().name().rfind("Yard", 0), 0u)
            << "stands on " << hit.collider->object().path();
        const Vec3 toDoor = door->transform().position() - start.position();
        EXPECT_LT(flatDistance(door->transform().position(), start.position()), 4.0f);
        EXPECT_GT(glm::dot(glm::normalize(Vec3(toDoor.x, 0, toDoor.z)), start.forward()), 0.9f);
        world.destroy(*level);
        world.step();
    }
}

// Every hinged door of the shipped levels, shut: a walker the player's size pushing straight at
// it from one side stays on that side, while the walkable area runs through the doorway and the
// door's volume reaches far enough out that the neighbour is inside it a second's walk before
// the leaf. Opened, the walker goes through.
TEST_F(Content, ShutDoorsStopThePlayerButNotTheNeighboursWay) {
    constexpr float kDt = 1.0f / 60, kSpeed = 3, kFall = 9.8f, kOut = 0.7f;
    // Level 2's main door stands open: only its two inner doors are hinged.
    const std::pair<const char*, size_t> levels[] = {{"levels/level1.json", 4},
                                                     {"levels/level2.json", 2}};
    for (const auto& [path, hinged] : levels) {
        SCOPED_TRACE(path);
        SceneObject* level = instantiate(path);
        ASSERT_TRUE(level);
        world.step();
        const auto doors = level->getComponentsInChildren<DoorManual>();
        EXPECT_EQ(doors.size(), hinged);
        for (DoorManual* door : doors) {
            SCOPED_TRACE(door->object().path());
            ASSERT_TRUE(door->doorPivot && door->doorCollider && door->object().parent());
            EXPECT_FALSE(door->doorCollider->navBlocking);
            auto* leaf = door->doorPivot->getComponentInChildren<Collider>();
            ASSERT_TRUE(leaf && !leaf->isTrigger);
            EXPECT_FALSE(leaf->navBlocking);
            auto* volume = door->getComponent<BoxCollider>();
            ASSERT_TRUE(volume && volume->isTrigger);
            EXPECT_GE(volume->size.z / 2, 1.0f);

            const Transform& frame = door->object().parent()->transform();
            const Vec3 centre = frame.position(), normal = frame.forward();
            NavPath way;
            ASSERT_TRUE(world.system<NavigationSystem>().findPath(centre - normal * kOut,
                                                                  centre + normal * kOut, way));
            EXPECT_TRUE(way.complete);
            EXPECT_LT(flatDistance(way.corners.back(), centre + normal * kOut), 0.15f);

            SceneObject& walker = world.createObject("Walker");
            walker.setTag(Constant::TAG::PLAYER);
            auto& mover = walker.addComponent<CharacterMover>();
            mover.radius = 0.3f;
            mover.height = 1.8f;
            mover.center = {0, 0.9f, 0};
            walker.transform().setPosition(centre - normal * kOut);
            world.step(kDt);
            auto push = [&](float seconds) {
                for (int f = 0; f < static_cast<int>(seconds / kDt); ++f) {
                    const Vec3 d = normal * (kSpeed * kDt);
                    mover.move({d.x, -kFall * kDt, d.z});
                    world.step(kDt);
                }
                return glm::dot(walker.transform().position() - centre, normal);
            };
            EXPECT_LT(push(1.5f), -0.2f) << "walked through the shut door";
            door->OpenDoor();
            for (int f = 0; f < 60; ++f)
                world.step(kDt);
            EXPECT_GT(push(1.0f), 0.6f) << "the open door still stops him";
            door->CloseDoor();
            world.destroy(walker);
            for (int f = 0; f < 90; ++f)
                world.step(kDt);
        }
        world.destroy(*level);
        world.step();
    }
}

// A capsule the size of the player's, moved by the physics as the player's controller moves
// it, walks the walkable area's paths from the start to every stop of the route in turn, with
// every door opened first as his Open button does. The walkable area ignores door leaves and
// other non-blocking solids; the player does not.
TEST_F(Content, PlayerWalksInThroughTheEntranceToEveryStop) {
    constexpr float kDt = 1.0f / 60, kSpeed = 3, kFall = 9.8f;
    for (const EntranceCase& c : kEntrances) {
        SCOPED_TRACE(c.path);
        const auto [level, data, door] = enter(c.path, c.door);
        ASSERT_TRUE(door);
        for (DoorManual* d : level->getComponentsInChildren<DoorManual>())
            d->OpenDoor();
        for (int f = 0; f < 90; ++f)
            world.step(kDt);
        SceneObject& player = world.createObject("Walker");
        player.setTag(Constant::TAG::PLAYER);
        auto& mover = player.addComponent<CharacterMover>();
        mover.radius = 0.3f;
        mover.height = 1.8f;
        mover.center = {0, 0.9f, 0};
        player.transform().setPosition(data->PlayerStartPosition->position());
        world.step();

        NavigationSystem& nav = world.system<NavigationSystem>();
        bool throughDoor = false;
        NavPath path;
        for (const WayPoint* wp : data->levelWayPoints) {
            SCOPED_TRACE(wp->object().name());
            const Vec3 stop = wp->transform().position();
            ASSERT_TRUE(nav.findPath(player.transform().position(), stop, path));
            for (size_t i = 0; i < path.corners.size(); ++i) {
                const Vec3& corner = path.corners[i];
                // Some stops are on furniture he sits or lies on, which the player bumps into.
                const float reach = i + 1 < path.corners.size() ? 0.2f : 0.8f;
                const Vec3 from = player.transform().position();
                // Generous time to the corner, so only a blocked way runs out of it.
                const int frames =
                    static_cast<int>((flatDistance(from, corner) / kSpeed + 2) / kDt);
                for (int f = 0;
                     f < frames && flatDistance(player.transform().position(), corner) > 0.05f;
                     ++f) {
                    const Vec3 at = player.transform().position();
                    Vec3 d{corner.x - at.x, 0, corner.z - at.z};
                    const float left = glm::length(d);
                    d *= std::min(kSpeed * kDt, left) / left;
                    mover.move({d.x, -kFall * kDt, d.z});
                    world.step();
                    if (flatDistance(player.transform().position(), door->transform().position()) <
                        0.3f)
                        throughDoor = true;
                }
                ASSERT_LT(flatDistance(player.transform().position(), corner), reach)
                    << "stuck at (" << player.transform().position().x << ", "
                    << player.transform().position().z << ") on the way to (" << corner.x << ", "
                    << corner.z << ")";
            }
        }
        EXPECT_TRUE(throughDoor) << "the way in does not pass " << c.door;
        world.destroy(player);
        world.destroy(*level);
        world.step();
    }
}

// The house's door sounds take turns: walking in through the entrance silences the night at
// the doorstep and arms the way out; walking out again silences the house and re-arms the
// doorstep for the next time in.
TEST_F(Content, DoorstepAndWayOutTakeTurnsThroughTheEntrance) {
    constexpr float kDt = 1.0f / 60, kSpeed = 3, kFall = 9.8f;
    for (const EntranceCase& c : kEntrances) {
        SCOPED_TRACE(c.path);
        const auto [level, data, door] = enter(c.path, c.door);
        ASSERT_TRUE(door);
        SceneObject* doorstep = level->findChild("Sounds/Doorstep");
        SceneObject* wayOut = level->findChild("Sounds/WayOut");
        SceneObject* indoor = level->findChild("Sounds/Indoor");
        ASSERT_TRUE(doorstep && wayOut && indoor);
        SceneObject& player = world.createObject("Walker");
        player.setTag(Constant::TAG::PLAYER);
        auto& mover = player.addComponent<CharacterMover>();
        mover.radius = 0.3f;
        mover.height = 1.8f;
        mover.center = {0, 0.9f, 0};
        const Vec3 d = door->transform().position();
        player.transform().setPosition({d.x, data->PlayerStartPosition->position().y, d.z - 2});
        world.step();
        // A shut entrance is opened as the player's Open button would.
        if (const SceneObject* doorway = door->findChild("Doorway"))
            if (auto* manual = doorway->getComponent<DoorManual>()) {
                manual->OpenDoorByPlayer();
                world.runFrames(120);
            }
        auto walkTo = [&](float z) {
            for (int f = 0; f < 300 && std::abs(player.transform().position().z - z) > 0.05f; ++f) {
                const float dz = z - player.transform().position().z;
                mover.move({0, -kFall * kDt, std::clamp(dz, -kSpeed * kDt, kSpeed * kDt)});
                world.step();
            }
            ASSERT_NEAR(player.transform().position().z, z, 0.1f);
        };
        walkTo(d.z + 2);
        EXPECT_FALSE(doorstep->activeSelf());
        EXPECT_TRUE(wayOut->activeSelf());
        auto* ambience = indoor->getComponent<AudioSource>();
        ASSERT_TRUE(ambience);
        EXPECT_TRUE(ambience->isPlaying()) << "the house's ambience plays indoors";
        walkTo(d.z - 2);
        EXPECT_FALSE(wayOut->activeSelf());
        EXPECT_TRUE(doorstep->activeSelf());
        EXPECT_FALSE(ambience->isPlaying());
        walkTo(d.z + 2);
        EXPECT_FALSE(doorstep->activeSelf()) << "the doorstep works again the next time in";
        EXPECT_TRUE(wayOut->activeSelf());
        world.destroy(player);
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
      {"type": "CapsuleCollider", "radius": 0.3, "height": 1.9, "center": [0, 0.95, 0]},
      {"type": "EnemyAnimationController", "animatorController": "Neighbour/Body"},
      {"type": "NeighbourController", "enemyAnimationController": "Neighbour",
       "EnemyAnimator": "Neighbour/Body"},
      {"type": "WayPointMovement", "Obj": "Neighbour/Body"},
      {"type": "AlertComponent"}, {"type": "NeighborAnimationEvents"}],
    "children": [{"template": "prefabs/neighbour_body.json", "name": "Body",
                  "overrides": {".": {"components": {"Animator": {"eventReceiver": "Neighbour"}}}}}]}]})";

const char* stateName(Enemy_States s) {
    for (const auto& e : EnumNames<Enemy_States>::entries)
        if (e.value == s) return e.name;
    return "?";
}

// His walking and running clips step through the body's receiver, and his attack hits through
// it: the body's file loads on its own, and a placed body loads only where its receiver has the
// operations.
TEST_F(Content, NeighbourStepsNeedAReceiverThatPlaysThem) {
    std::string error;
    ASSERT_TRUE(world.assets().load<Template>("prefabs/neighbour_body.json", error)) << error;
    const std::string placed = R"({"objects": [{"name": "Neighbour", "components": [)";
    const std::string body =
        R"(], "children": [{"template": "prefabs/neighbour_body.json", "name": "Body")";
    const std::string toRoot =
        R"(, "overrides": {".": {"components": {"Animator": {"eventReceiver": "Neighbour"}}}})";
    const struct {
        std::string text;
        bool loads;
    } cases[] = {
        {placed + R"({"type": "AlertComponent"}, {"type": "NeighborAnimationEvents"})" + body +
             toRoot + "}]}]}",
         true},
        {placed + R"({"type": "MoveFace"}, {"type": "NeighborAnimationEvents"})" + body + toRoot +
             "}]}]}",
         false},
        {placed + R"({"type": "AlertComponent"}, {"type": "NeighborAnimationEvents"})" + body +
             "}]}]}",
         false},
        {placed + R"({"type": "AlertComponent"})" + body + toRoot + "}]}]}", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto built = SceneLoader(world).buildSceneFromText(c.text, "steps");
        EXPECT_EQ(built.ok(), c.loads) << built.error;
        if (c.loads) continue;
        // The first events refused depend on the clips' order; each names event and clip.
        EXPECT_NE(built.error.find("no component of this object has that operation"),
                  std::string::npos)
            << built.error;
        EXPECT_NE(built.error.find("animation event '"), std::string::npos) << built.error;
    }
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
        // Each door he walks through has swung most of the way open by the time his body is
        // in its frame: his collider reaches the door's volume well before the leaf.
        const auto doors = level->getComponentsInChildren<DoorManual>();
        int crossings = 0;
        std::vector<bool> inFrame(doors.size(), false);
        for (int frame = 0; frame < 60 * 300 && seen.size() < expected.size(); ++frame) {
            world.step();
            for (size_t i = 0; i < doors.size(); ++i) {
                const Transform& t = doors[i]->object().parent()->transform();
                const Vec3 off = neighbour.transform().position() - t.position();
                const bool in = std::abs(glm::dot(off, t.forward())) < 0.4f &&
                                std::abs(glm::dot(off, t.right())) < 0.6f;
                if (in && !inFrame[i]) ++crossings;
                inFrame[i] = in;
                if (!in) continue;
                const float yaw = doors[i]->doorPivot->transform().localEulerAngles().y;
                EXPECT_TRUE(doors[i]->isOpen) << doors[i]->object().path();
                EXPECT_LT(std::abs(deltaAngle(yaw, doors[i]->doorPivotOpenValue.y)), 45.0f)
                    << doors[i]->object().path() << " at frame " << frame;
            }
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
        EXPECT_GE(crossings, 2) << "his route goes through the house's doors";
        world.destroy(neighbour);
        world.destroy(*level);
        world.step();
    }
}

// A player he can see must be within his chase: the chase ends once his path to the player is
// longer than its range, and a path is never shorter than the line of sight. Were it shorter,
// he would give up on a player he still sees, see him again at once, and stand frozen.
TEST_F(Content, NeighbourChasesFartherThanHeSees) {
    const SceneLoader loader(world);
    auto built = loader.buildScene("scenes/GamePlay.json");
    ASSERT_TRUE(built.ok()) << built.error;
    const AlertComponent* sight = nullptr;
    const NeighbourController* chase = nullptr;
    for (const auto& root : built.roots)
        if (root->name() == "Neighbour") {
            sight = root->getComponent<AlertComponent>();
            chase = root->getComponent<NeighbourController>();
        }
    ASSERT_TRUE(sight && chase);
    // Room for a path that bends round a door frame or a corner on the way to him.
    EXPECT_GE(chase->escapeRange, sight->distance + 2) << "sight " << sight->distance;
}

// The furniture is drawn by the house kit: each piece in the rooms shows one model and no grey
// box of its own, and the model is its kind's, standing on the footprint of its collider.
TEST_F(Content, FurnitureIsDrawnByKitModelsOnItsFootprint) {
    constexpr float kSlack = 0.11f;  // the kit's models keep within 0.1 m of the grey boxes
    for (const LevelCase& c : kLevels) {
        SCOPED_TRACE(c.path);
        SceneObject* level = instantiate(c.path);
        ASSERT_TRUE(level);
        const SceneObject* rooms = level->findChild("House/Rooms");
        ASSERT_TRUE(rooms);
        int pieces = 0;
        for (const auto& room : rooms->children())
            for (const auto& piece : room->children()) {
                if (piece->name() == "Lamp") continue;
                SCOPED_TRACE(room->name() + "/" + piece->name());
                ++pieces;
                const SceneObject* model = piece->findChild("Model");
                ASSERT_TRUE(model);
                const auto* renderer = model->getComponent<MeshRenderer>();
                ASSERT_TRUE(renderer && renderer->model());
                EXPECT_EQ(piece->getComponentsInChildren<MeshRenderer>(true).size(), 1u);
                const BoxCollider* solid = nullptr;
                for (const BoxCollider* b : piece->getComponents<BoxCollider>())
                    if (!b->isTrigger && !solid) solid = b;
                if (!solid) continue;  // a rug or a mirror has nothing to bump into
                const BoundingBox drawn = renderer->localBounds();
                for (int axis : {0, 2}) {
                    EXPECT_NEAR(drawn.min[axis], solid->center[axis] - solid->size[axis] / 2,
                                kSlack)
                        << "axis " << axis;
                    EXPECT_NEAR(drawn.max[axis], solid->center[axis] + solid->size[axis] / 2,
                                kSlack)
                        << "axis " << axis;
                }
            }
        EXPECT_GE(pieces, 10);
    }
}

// The house is drawn by the kit too: every wall, lintel, floor, door leaf and the ceiling shows
// models only, laid over its box within the kit's slack; the only boxes left under the house
// are the yard's ground and fence. The walls' pieces name their solid box as an occluder, as the
// grey wall boxes were. Level 2's tool shed is the kit's small shed on its wardrobe footprint.
TEST_F(Content, HouseShellAndDoorsAreDrawnByKitModelsOnTheirBoxes) {
    constexpr float kSlack = 0.11f;  // skirting, sills and frames stand a little proud
    auto drawnBounds = [](const SceneObject& o, bool local) {
        BoundingBox out{Vec3(1e9f), Vec3(-1e9f)};
        for (const MeshRenderer* r : o.getComponentsInChildren<MeshRenderer>(true)) {
            const BoundingBox b =
                local ? r->localBounds().transformed(glm::inverse(o.transform().localToWorld()) *
                                                     r->transform().localToWorld())
                      : r->worldBounds();
            out.min = glm::min(out.min, b.min);
            out.max = glm::max(out.max, b.max);
        }
        return out;
    };
    auto expectFits = [&](const BoundingBox& drawn, const Vec3& center, const Vec3& size) {
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(drawn.min[axis], center[axis] - size[axis] / 2, kSlack) << "axis " << axis;
            EXPECT_NEAR(drawn.max[axis], center[axis] + size[axis] / 2, kSlack) << "axis " << axis;
        }
    };
    auto onlyModels = [](const SceneObject& o) {
        const auto renderers = o.getComponentsInChildren<MeshRenderer>(true);
        EXPECT_FALSE(renderers.empty());
        EXPECT_EQ(o.getComponent<MeshRenderer>(), nullptr) << "no box of its own";
        for (const MeshRenderer* r : renderers)
            EXPECT_TRUE(r->model()) << r->object().name() << " is a grey box";
        return renderers;
    };
    for (const LevelCase& c : kLevels) {
        SCOPED_TRACE(c.path);
        SceneObject* level = instantiate(c.path);
        ASSERT_TRUE(level);
        world.step();
        const SceneObject* house = level->findChild("House");
        ASSERT_TRUE(house);
        for (const MeshRenderer* r : house->getComponentsInChildren<MeshRenderer>(true)) {
            const std::string& name = r->object().name();
            if (r->model() || name.rfind("Yard", 0) == 0 || name.rfind("Fence", 0) == 0) continue;
            ADD_FAILURE() << "a grey box in the house: " << name;
        }
        int walls = 0, occluding = 0, floors = 0, leaves = 0;
        BoundingBox floorArea{Vec3(1e9f), Vec3(-1e9f)};
        const SceneObject* shell = house->findChild("Shell");
        ASSERT_TRUE(shell);
        for (const auto& part : shell->children()) {
            const std::string& name = part->name();
            if (name.rfind("Yard", 0) == 0 || name.rfind("Fence", 0) == 0) continue;
            SCOPED_TRACE(name);
            const auto renderers = onlyModels(*part);
            const BoundingBox drawn = drawnBounds(*part, false);
            if (name == "Ceiling") {
                EXPECT_NEAR(drawn.min.y, 2.8f, 0.001f);
                continue;
            }
            const BoxCollider* box = part->getComponent<BoxCollider>();
            ASSERT_TRUE(box && !box->isTrigger);
            const Vec3 center = part->transform().position() + box->center;
            expectFits(drawn, center, box->size);
            if (name.size() > 5 && name.compare(name.size() - 5, 5, "Floor") == 0) {
                ++floors;
                floorArea.min = glm::min(floorArea.min, center - box->size / 2.0f);
                floorArea.max = glm::max(floorArea.max, center + box->size / 2.0f);
            } else if (name.rfind("Wall", 0) == 0) {
                ++walls;
                // Along the wall, its occluders together span all of it but its windows, the
                // corners it leaves to the walls it meets and the hair they stop short at its
                // ends (less than the shortest kit piece, so a run left open fails).
                const int along = box->size.x > box->size.z ? 0 : 2;
                float covered = 0, windows = 0;
                for (const MeshRenderer* r : renderers) {
                    if (r->object().name().rfind("Window", 0) == 0)
                        windows += r->worldBounds().size()[along];
                    if (!r->hasOccluder()) continue;
                    ++occluding;
                    const BoundingBox o =
                        BoundingBox{r->occluderCenter() - r->occluderSize() / 2.0f,
                                    r->occluderCenter() + r->occluderSize() / 2.0f}
                            .transformed(r->transform().localToWorld());
                    covered += o.size()[along];
                }
                const float corners = 2 * box->size[2 - along];
                EXPECT_GE(covered, box->size[along] - windows - corners - 0.02f)
                    << "of " << box->size[along] << " m, " << windows << " m of windows";
            }
        }
        const SceneObject* ceiling = shell->findChild("Ceiling");
        ASSERT_TRUE(ceiling);
        const BoundingBox over = drawnBounds(*ceiling, false);
        for (int axis : {0, 2}) {
            EXPECT_NEAR(over.min[axis], floorArea.min[axis], 0.001f);
            EXPECT_NEAR(over.max[axis], floorArea.max[axis], 0.001f);
        }
        for (const auto& door : house->findChild("Doors")->children()) {
            SCOPED_TRACE(door->name());
            const SceneObject* leaf = door->findChild("Hinge/Leaf");
            if (!leaf) continue;
            ++leaves;
            onlyModels(*leaf);
            const BoxCollider* box = leaf->getComponent<BoxCollider>();
            ASSERT_TRUE(box);
            expectFits(drawnBounds(*leaf, true), box->center, box->size);
            const SceneObject* frame = door->findChild("Frame");
            ASSERT_TRUE(frame && frame->getComponent<MeshRenderer>());
            EXPECT_TRUE(frame->getComponent<MeshRenderer>()->model());
        }
        EXPECT_GE(walls, 9);
        EXPECT_GE(floors, 3);
        EXPECT_GE(leaves, 2);
        EXPECT_GE(occluding, walls) << "every wall hides what is behind it";
        if (std::string(c.path) == "levels/level2.json") {
            const SceneObject* shed = level->findChild("Props/GardenShed");
            ASSERT_TRUE(shed);
            const auto* drawn = shed->findChild("Model")->getComponent<MeshRenderer>();
            ASSERT_TRUE(drawn && drawn->model());
            EXPECT_EQ(drawn->model()->assetPath(), "models/garden/shed_small.glb");
            const BoxCollider* box = nullptr;
            for (const BoxCollider* b : shed->getComponents<BoxCollider>())
                if (!b->isTrigger && !box) box = b;
            ASSERT_TRUE(box);
            const BoundingBox local = drawn->localBounds();
            for (int axis : {0, 2}) {
                EXPECT_NEAR(local.min[axis], box->center[axis] - box->size[axis] / 2, kSlack);
                EXPECT_NEAR(local.max[axis], box->center[axis] + box->size[axis] / 2, kSlack);
            }
        }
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

TEST_F(NeighbourBody, EveryClipPosesEveryJointAndSizesEveryFace) {
    // A clip that leaves a joint out would keep the previous state's pose of that limb, one that
    // leaves a face out the previous state's face.
    const AnimationData& data = *animator->data();
    ASSERT_FALSE(data.clips().empty());
    std::set<int> joints, faces;
    for (const auto& t : data.clips().front().tracks)
        (t.rotation.empty() ? faces : joints).insert(t.path);
    EXPECT_EQ(faces.size(), 3u) << "calm, surprised, pain";
    for (int f : faces)
        EXPECT_NE(data.paths()[static_cast<size_t>(f)].find("Head/Face/Face"), std::string::npos);
    for (const auto& clip : data.clips()) {
        SCOPED_TRACE(clip.name);
        std::set<int> posed, sized;
        for (const auto& t : clip.tracks) {
            const std::string& path = data.paths()[static_cast<size_t>(t.path)];
            if (joints.count(t.path)) {
                EXPECT_FALSE(t.rotation.empty()) << path;
                posed.insert(t.path);
            } else {
                EXPECT_TRUE(faces.count(t.path)) << path << " is neither a joint nor a face";
                EXPECT_FALSE(t.scale.empty()) << path;
                sized.insert(t.path);
            }
        }
        EXPECT_EQ(posed, joints);
        EXPECT_EQ(sized, faces);
    }
}

}  // namespace
