/*
 * Builds the level that the neighbour tests share and gives them helpers for time, placement and
 * distance. The constructor makes the whole tree detached, wires the components to one another,
 * hands the tree to the world and runs one frame, so a test begins with everything started. The
 * raw pointers kept as members refer to objects the world owns from then on.
 */
#include "NeighbourLevel.h"

#include <gtest/gtest.h>

#include <string>

#include "ai/AiComponents.h"
#include "core/Constant.h"
#include "engine/anim/AnimationData.h"
#include "engine/audio/AudioClip.h"
#include "engine/data/Registry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterMover.h"
#include "player/PlayerComponents.h"

using namespace engine;

// "Anim" selects nothing here (the tests read the parameter); "Attack" plays a one-shot.
std::shared_ptr<const AnimationData> NeighbourLevel::animation() {
    std::string error;
    auto data = AnimationData::parse(
        R"({"parameters": [{"name": "Anim", "type": "int"}, {"name": "Attack", "type": "trigger"}],
            "entry": "Idle",
            "anyState": [{"to": "Attack", "conditions": [{"param": "Attack"}]}],
            "states": [{"name": "Idle", "clip": "idle"},
                       {"name": "Attack", "clip": "attack", "interruptible": false,
                        "transitions": [{"to": "Idle", "exitTime": 1}]}],
            "clips": [{"name": "idle", "length": 1, "loop": true},
                      {"name": "attack", "length": 1}],
            "bones": {"Head": "Body/Head"}})",
        "neighbour animation", error);
    // An ASSERT cannot be used in a function that returns a value, so a parse error is recorded
    // here and the null data is still returned. The bone path "Body/Head" has to match the
    // children the constructor creates under the neighbour.
    EXPECT_TRUE(data) << error;
    return data;
}

namespace {

void box(SceneObject& parent, const std::string& name, const Vec3& centre, const Vec3& size) {
    SceneObject& o = parent.createChild(name);
    // The centre is in the parent's space; the level root stays at the origin, so here it is also
    // the world position.
    o.transform().setLocalPosition(centre);
    o.addComponent<BoxCollider>().size = size;
}

WayPoint& wayPoint(SceneObject& parent, const std::string& name, const Vec3& at,
                   Enemy_States onReach) {
    SceneObject& o = parent.createChild(name);
    o.setTag(Constant::TAG::WAY_POINT);
    o.transform().setLocalPosition(at);
    o.transform().setLocalEulerAngles({0, 90, 0});
    auto& volume = o.addComponent<BoxCollider>();
    volume.isTrigger = true;
    volume.size = {1, 2, 1};
    // Raised by half its height, so the 2-unit volume stands on the floor.
    volume.center = {0, 1, 0};
    WayPoint& wp = o.addComponent<WayPoint>();
    wp.waitTime = 1;
    wp.navAgentSpeedToReach = 4;
    wp.animationOnReach = onReach;
    return wp;
}

}  // namespace

// Order matters throughout: static settings first, then the extras, then the detached tree with
// its links, and the adoption and first frame last.
NeighbourLevel::NeighbourLevel(const std::function<void(World&)>& extras, const Vec3& playerStart) {
    Constant::survivalMode = false;
    // Any level but the first, which the controller treats differently for its secondary camera.
    Constant::CurrLevel = 2;

    if (extras) extras(world);
    // Detached, so the components can be linked before they start; started one by one, they could
    // meet null fields.
    auto level = world.createDetached("Level");
    // 1 thick and centred at y = -0.5, so its top is at y = 0, the height all the positions use.
    box(*level, "Floor", {0, -0.5f, 0}, {24, 1, 24});
    // Centre -3 and width 18 give x from -12 to 6; the east wall covers 8 to 12, which leaves the
    // doorway between.
    box(*level, "WallWest", {-3, 1.5f, 0}, {18, 3, 0.4f});
    box(*level, "WallEast", {10, 1.5f, 0}, {4, 3, 0.4f});
    door = &level->createChild("Door");
    door->setTag(Constant::TAG::DOOR);
    door->transform().setLocalPosition({7, 1, 0});
    auto& doorVolume = door->addComponent<BoxCollider>();
    doorVolume.isTrigger = true;
    // Fills the doorway's full width and, centred at y = 1, reaches from the floor to 2. It is a
    // trigger, so it does not block the way.
    doorVolume.size = {2, 2, 0.4f};

    SceneObject& points = level->createChild("WayPoints");
    route = {&wayPoint(points, "wp0", {-6, 0, -4}, Enemy_States::Sit),
             &wayPoint(points, "wp1", {0, 0, -8}, Enemy_States::Eating),
             &wayPoint(points, "wp2", {4, 0, -4}, Enemy_States::Sleeping)};
    temp = &wayPoint(points, "Temp", {0, 0, 10}, Enemy_States::IDLE);
    // The waypoint volumes, including the temporary one, begin disabled, so passing through one is
    // not noticed until it is switched on.
    for (WayPoint* wp : route)
        wp->object().getComponent<BoxCollider>()->setEnabled(false);
    temp->object().getComponent<BoxCollider>()->setEnabled(false);

    player = &level->createChild("Player");
    player->setTag(Constant::TAG::PLAYER);
    player->transform().setLocalPosition(playerStart);
    auto& mover = player->addComponent<CharacterMover>();
    mover.center = {0, 0.9f, 0};
    movement = &player->addComponent<Controller3DExample>();
    // The point the vision aims at, set as RaycastPoint below; its height of 1.2 is well under the
    // 3-unit wall, which hides it.
    SceneObject& chest = player->createChild("Chest");
    chest.transform().setLocalPosition({0, 1.2f, 0});
    playerCam = &player->createChild("PlayerCam");
    playerCam->setTag(Constant::TAG::PLAYER_CAM);
    playerCam->transform().setLocalPosition({0, 1.6f, 0});

    neighbour = &level->createChild("Neighbour");
    neighbour->setTag(Constant::TAG::ENEMY);
    neighbour->transform().setLocalPosition(kNeighbourStart);
    agent = &neighbour->addComponent<NavAgent>();
    auto& capsule = neighbour->addComponent<CapsuleCollider>();
    capsule.radius = 0.3f;
    capsule.height = 1.8f;
    capsule.center = {0, 0.9f, 0};
    animator = &neighbour->addComponent<Animator>();
    anim = &neighbour->addComponent<EnemyAnimationController>();
    anim->animatorController = animator;
    patrol = &neighbour->addComponent<WayPointMovement>();
    // Added before the controller, so that the vision starts first; the test of a sighting in the
    // first frame depends on this order.
    alert = &neighbour->addComponent<AlertComponent>();
    controller = &neighbour->addComponent<NeighbourController>();
    failSound = &neighbour->addComponent<AudioSource>();
    failSound->setClip(AudioClip::silence(30));
    body = &neighbour->createChild("Body");
    head = &body->createChild("Head");
    head->transform().setLocalPosition({0, 1.6f, 0});
    faceMark = &head->createChild("Face");
    faceMark->transform().setLocalPosition({0, 0, 0.2f});

    patrol->alerComp = alert;
    patrol->Obj = body;
    patrol->tempWayPoint = temp;
    alert->TargetRaycast = head;
    alert->RaycastPoint = &chest;
    alert->NController = controller;
    controller->enemyAnimationController = anim;
    controller->EnemyAnimator = animator;
    controller->alert = alert;
    controller->face = &faceMark->transform();
    controller->playerCam = playerCam;
    controller->FailSound = failSound;
    // With the player starting in the north room the path through the doorway is much longer than
    // this, so a chase there would end.
    controller->escapeRange = 6;

    SceneObject& hudObject = level->createChild("HUD");
    hudObject.setTag(Constant::TAG::HUD);
    hud = &hudObject.addComponent<HUD>();
    hudItems = &hudObject.createChild("HUDITems");
    failScreen = &hudObject.createChild("LevelFailScreen");
    failScreen->setActive(false);
    hud->HUDITems = hudItems;
    hud->LevelFailScreen = failScreen;

    // Part of the tree before it goes live, so an alert in the very first frame is counted.
    events = &level->createChild("Events").addComponent<EventCounter>();
    music = &level->createChild("Music");
    music->setTag("BGSound");

    // Leaves the local pointer empty; from here the level is reached through the member pointers
    // only.
    world.adopt(std::move(level));
    animator->setData(animation());
    // Starts the components. With a playerStart in view, the neighbour can already be alert when
    // the constructor returns.
    world.step();
}

void NeighbourLevel::seconds(float s) {
    // Rounds to the nearest frame, so a product just below a whole number does not lose one. The
    // count ignores the time scale: at 0.15, 16 s here are 2.4 game seconds.
    world.runFrames(static_cast<int>(s * 60 + 0.5f));
}

void NeighbourLevel::placePlayer(const Vec3& p) {
    // Only sets the position; the neighbour reacts in the frames run afterwards.
    player->transform().setPosition(p);
}

void NeighbourLevel::startPatrol(float startDelay, bool loop) {
    patrol->Init(route, startDelay, loop);
}

float NeighbourLevel::playerDistance() const {
    // Ignores walls, so it can be far below the path length that decides an escape; at the default
    // start it gives 16.
    return glm::distance(neighbour->transform().position(), player->transform().position());
}
