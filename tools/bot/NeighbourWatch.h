#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/core/Component.h"

class NeighbourController;
class WayPointMovement;
class AlertComponent;
class HUD;

/// Reports the neighbour's state changes with their game times: where his patrol heads, the
/// sighting, the chase, slow motion, the player hiding, the catch or the escape; the way his
/// body faces once he has settled on a waypoint, and the HUD's alert message showing; the door
/// tutorial and door buttons showing, time stopping, and the stored door tutorial state; the
/// player's tools: each one picked up (its object hidden) and each prank set up (switched on);
/// his yell at a prank (a level end's line or a redirection's sound starting); a redirection
/// calling him off his route, his arrival there with his reaction and its end camera. The hit
/// overlay coming and going. At a catch it reports how far he stands from the player's eye and how
/// near the camera his body comes, at the catch and through the attack that follows. The
/// level-complete panel showing, with the progress the store holds then (locking index and
/// current level), and the next level's description once Next has typed it whole. Each scene
/// the game loads is reported with its level, the replay request that led there and the stored
/// level ("game: scene GamePlay level 3 (replay request 0, stored level 3)"), and the watch
/// starts afresh on it.
class NeighbourWatch : public engine::Component {
public:
    std::function<void(const std::string&)> report;
    void lateUpdate() override;

private:
    void say(const std::string& text) const;
    void watchDoors();
    void watchTools();
    void watchYells();
    void watchRedirections();
    void watchResults();
    /// Reports a scene loaded since the last frame and forgets what was watched in the old one.
    void followScene();
    // The nearest depth in front of the main camera of his body's render bounds that lie in its
    // view, or a negative value when none does.
    float nearestBodyDepth(const engine::SceneObject& neighbour) const;

    bool seen_ = false;
    int heading_ = -2;
    bool patrolOn_ = true;
    bool alert_ = false;
    bool found_ = false;
    bool hidden_ = false;
    bool slow_ = false;
    bool ended_ = false;
    bool alertShown_ = false;
    bool stopped_ = false;
    bool doorTutorial_ = false;
    bool doorOpenBtn_ = false;
    bool doorCloseBtn_ = false;
    int doorTutorialState_ = -1;
    bool hitShown_ = false;
    bool winPanel_ = false;
    bool typed_ = false;
    // Game time of the catch while its aftermath is watched, else negative.
    double caughtAt_ = -1;
    // The nearest his body's bounds came to the camera since the catch.
    float nearestSinceCatch_ = 0;
    // Since when he has stood on the waypoint he heads to, and whether that was reported.
    double onSpotSince_ = -1;
    int settledAt_ = -2;
    // Whether each interactable's object was last seen done (hidden, or switched on).
    std::map<const void*, bool> toolDone_;
    // The voice each level end's line last had, 0 before it is heard.
    std::map<const void*, uint64_t> yellVoice_;
    // Each redirection target's state last seen: 0 off, 1 calling him, 2 reached.
    std::map<const void*, int> redirect_;
    int sceneLoads_ = 0;
    int replayRequest_ = 0;
};
