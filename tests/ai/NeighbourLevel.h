#pragma once
// A small level for the neighbour's tests, built in code: a floor, a wall across it with a
// doorway and a "Door" volume in the gap, three waypoints in the south room, the neighbour
// (agent, capsule, animator, patrol, vision, controller) and the player (mover, camera) in the
// north room, out of sight, and the HUD.
//
//   z
//   ^   north room: player at (-8, 0, 8)
//   |  ==================[door]======   wall at z = 0, doorway x in [6, 8]
//   |   wp0 (-6,0,-4)      wp2 (4,0,-4)
//   |          wp1 (0,0,-8)      neighbour starts at (-8, 0, -8)
//   +------> x
#include <functional>
#include <memory>
#include <vector>

#include "EventCounter.h"
#include "ai/AlertComponent.h"
#include "ai/EnemyAnimationController.h"
#include "ai/NeighbourController.h"
#include "ai/WayPoint.h"
#include "ai/WayPointMovement.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "player/Controller3DExample.h"
#include "player/HUD.h"
#include "support/GameWorld.h"

class NeighbourLevel {
public:
    /// Builds the level (live, started) with the patrol not yet started; `extras` adds objects
    /// to the world first.
    explicit NeighbourLevel(const std::function<void(engine::World&)>& extras = {},
                            const engine::Vec3& playerStart = kPlayerStart);

    /// Frames of 1/60 s of real time, whatever the time scale.
    void seconds(float s);
    /// Runs frames until `done` holds or `limit` seconds have passed; true when it held.
    template <class F>
    bool runUntil(F done, float limit) {
        for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
            if (done()) return true;
            world.step();
        }
        return done();
    }
    /// Teleports the player (his feet) to `p`.
    void placePlayer(const engine::Vec3& p);
    /// Starts the patrol over the three waypoints, as the level spawner does.
    void startPatrol(float startDelay = 0.5f, bool loop = false);
    /// Straight-line distance between the neighbour's and the player's positions.
    float playerDistance() const;

    GameWorld world;

    engine::SceneObject* neighbour = nullptr;
    engine::SceneObject* body = nullptr;
    engine::SceneObject* head = nullptr;
    engine::SceneObject* faceMark = nullptr;
    engine::NavAgent* agent = nullptr;
    engine::Animator* animator = nullptr;
    EnemyAnimationController* anim = nullptr;
    WayPointMovement* patrol = nullptr;
    AlertComponent* alert = nullptr;
    NeighbourController* controller = nullptr;
    engine::AudioSource* failSound = nullptr;

    engine::SceneObject* player = nullptr;
    engine::SceneObject* playerCam = nullptr;
    Controller3DExample* movement = nullptr;

    HUD* hud = nullptr;
    engine::SceneObject* hudItems = nullptr;
    engine::SceneObject* failScreen = nullptr;
    engine::SceneObject* music = nullptr;
    engine::SceneObject* door = nullptr;

    std::vector<WayPoint*> route;
    WayPoint* temp = nullptr;

    /// Counts the AI's events from the start of the level.
    EventCounter* events = nullptr;

    /// The neighbour's animation data: "Anim", the "Attack" one-shot and the "Head" bone.
    static std::shared_ptr<const engine::AnimationData> animation();

    static constexpr engine::Vec3 kNeighbourStart{-8, 0, -8};
    static constexpr engine::Vec3 kPlayerStart{-8, 0, 8};
};
