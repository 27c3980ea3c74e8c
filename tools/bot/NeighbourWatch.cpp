#include "tools/bot/NeighbourWatch.h"

#include <cstdio>

#include "ai/AlertComponent.h"
#include "ai/AlertIndicator.h"
#include "ai/NeighbourController.h"
#include "ai/WayPointMovement.h"
#include "core/Constant.h"
#include "core/LevelSpawner.h"
#include "core/PreferenceManager.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "player/HUD.h"
#include "world/Interactable.h"
#include "world/ToolPlacer.h"

void NeighbourWatch::say(const std::string& text) const {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "t=%.2f ", world().time().time());
    if (report) report(stamp + text);
}

void NeighbourWatch::watchTools() {
    for (Interactable* tool : world().findObjectsOfType<Interactable>(true)) {
        if (!tool->mObject) continue;
        const bool places = dynamic_cast<ToolPlacer*>(tool) != nullptr;
        const bool done = places == tool->mObject->activeSelf();
        auto [it, fresh] = toolDone_.emplace(tool, done);
        if (fresh || it->second == done) continue;
        it->second = done;
        if (done) say((places ? "player: placed " : "player: collected ") + tool->mObject->name());
    }
}

void NeighbourWatch::followScene() {
    auto& scenes = world().system<engine::SceneManager>();
    if (scenes.sceneLoads() == sceneLoads_) return;
    sceneLoads_ = scenes.sceneLoads();
    // Everything watched belonged to the old scene.
    seen_ = alert_ = found_ = hidden_ = slow_ = stopped_ = ended_ = alertShown_ = false;
    patrolOn_ = true;
    heading_ = settledAt_ = -2;
    catchFrames_ = 0;
    onSpotSince_ = -1;
    toolDone_.clear();
    std::string line = "game: scene " + scenes.currentSceneName();
    // The replay request is the one the old scene left for this load (the spawner has used it
    // by now); the stored level is what a load without one builds.
    if (world().findObjectOfType<LevelSpawner>())
        line += " level " + std::to_string(LevelSpawner::currentLevel) + " (replay request " +
                std::to_string(replayRequest_) + ", stored level " +
                std::to_string(PreferenceManager::getCurrentLevel(world())) + ")";
    say(line);
}

void NeighbourWatch::lateUpdate() {
    followScene();
    replayRequest_ = Constant::ReplayLevel;
    watchTools();
    auto* controller = world().findObjectOfType<NeighbourController>();
    if (!controller) return;
    auto* patrol = controller->object().getComponent<WayPointMovement>();
    auto* alert = controller->object().getComponent<AlertComponent>();

    if (patrol) {
        if (patrol->nextLocation != heading_) {
            heading_ = patrol->nextLocation;
            const auto& route = patrol->wayPointsData;
            const bool known =
                heading_ >= 0 && heading_ < static_cast<int>(route.size()) && route[heading_];
            say("neighbour: heading to waypoint " + std::to_string(heading_) +
                (known ? " (" + route[heading_]->object().name() + ")" : ""));
        }
        if (patrol->enabled() != patrolOn_) {
            patrolOn_ = patrol->enabled();
            say(patrolOn_ ? "neighbour: patrol resumed" : "neighbour: patrol suspended");
        }
    }
    if (patrol && patrol->Obj && heading_ >= 0 &&
        heading_ < static_cast<int>(patrol->wayPointsData.size()) &&
        patrol->wayPointsData[heading_] && settledAt_ != heading_) {
        const engine::Transform& spot = patrol->wayPointsData[heading_]->transform();
        const engine::Vec3 d = spot.position() - controller->transform().position();
        const double now = world().time().time();
        if (glm::length(engine::Vec2(d.x, d.z)) > 0.7f) {
            onSpotSince_ = -1;
        } else if (onSpotSince_ < 0) {
            onSpotSince_ = now;
        } else if (now - onSpotSince_ >= 1.0) {
            settledAt_ = heading_;
            char buf[128];
            std::snprintf(
                buf, sizeof buf,
                "neighbour: settled at waypoint %s, body facing %.1f, waypoint facing %.1f",
                spot.object().name().c_str(), patrol->Obj->transform().eulerAngles().y,
                spot.eulerAngles().y);
            say(buf);
        }
    }
    if (auto* hud = world().findObjectOfType<HUD>(); hud && hud->AlertObj && hud->AlertObj->msg) {
        // The message blinks: its first showing in a chase is reported.
        const bool shown = hud->AlertObj->msg->activeSelf();
        if (shown && !alertShown_) say("hud: alert message shown");
        if (shown) alertShown_ = true;
        if (!shown && !alert_) alertShown_ = false;
    }
    if (alert && alert->foundPlayer != found_) {
        found_ = alert->foundPlayer;
        say(found_ ? "neighbour: sees the player" : "neighbour: lost sight of the player");
    }
    if (controller->isAlert != alert_) {
        alert_ = controller->isAlert;
        // The catch ends the chase too, but stops his agent; giving up leaves it running.
        const bool caught = controller->NavAgent && !controller->NavAgent->enabled();
        say(alert_   ? "neighbour: alert, chasing"
            : caught ? "neighbour: caught the player"
                     : "neighbour: gave up the chase, player escaped");
        if (caught && !alert_) catchFrames_ = 60;
    }
    // A second after the catch, how close his body has come to the player's eye.
    if (catchFrames_ > 0 && --catchFrames_ == 0) {
        if (engine::Camera* eye = engine::Camera::main(world())) {
            const engine::Vec3 d = eye->transform().position() - controller->transform().position();
            char buf[80];
            std::snprintf(buf, sizeof buf, "neighbour: stands %.2f m from the player's eye",
                          glm::length(engine::Vec2(d.x, d.z)));
            say(buf);
        }
    }
    if (AlertComponent::hidePlayer != hidden_) {
        hidden_ = AlertComponent::hidePlayer;
        say(hidden_ ? "player: hidden" : "player: out of hiding");
    }
    const bool stopped = world().time().timeScale() == 0;
    if (stopped != stopped_) {
        stopped_ = stopped;
        say(stopped_ ? "game: time stopped" : "game: time runs");
    }
    const bool slow = world().time().timeScale() < 0.5f && world().time().timeScale() > 0;
    if (slow != slow_) {
        slow_ = slow;
        say(slow_ ? "game: slow motion" : "game: normal speed");
    }
    if (Constant::LevelWinFailDone && !ended_) {
        ended_ = true;
        auto* hud = world().findObjectOfType<HUD>();
        say(hud && hud->isLevelWon ? "game: level won" : "game: level lost, caught");
    }
}
