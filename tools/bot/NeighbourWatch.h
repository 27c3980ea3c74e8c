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
class NeighborAnimationEvents;
namespace engine {
class Animator;
}

/// Reports the neighbour's state changes with their game times: where his patrol heads, the
/// sighting, the chase, slow motion, the player hiding, the catch or the escape; the way his
/// body faces once he has settled on a waypoint, and the HUD's alert message showing; the door
/// tutorial and door buttons showing, time stopping, and the stored door tutorial state (once at
/// the start and then as it changes, whatever scenes load); the player's tools: each one picked
/// up (its object hidden) and each prank set up (switched on);
/// his yell at a prank (a level end's line or a redirection's sound starting); a redirection
/// calling him off his route, his arrival there with his reaction and its end camera. The hit
/// overlay coming and going. At a catch it reports how far he stands from the player's eye and how
/// near the camera his body comes, at the catch and through the attack that follows. Each scene
/// the game loads is reported with its level, the replay request that led there and the stored
/// level ("game: scene GamePlay level 3 (replay request 0, stored level 3)"), and the watch
/// starts afresh on it. The level-complete panel showing, with the progress the store holds
/// then (locking index and current level), and the next level's description once Next has
/// typed it whole.
///
/// Each of his animation events is reported with what it switched among his prank props, his
/// face's skin and the time scale ("neighbour: event EnableGiftBox → GiftLifted shown,
/// GiftToOpen hidden"); his face's skin changing outside an event (waking with a new animation
/// state) is reported too, as is a redirection's object hidden after his arrival, and each of a
/// prank's rats setting off and stopping.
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
    /// Reports a scene loaded since the last frame and forgets what was watched in the old one.
    void followScene();
    void watchResults();
    /// The rats a prank sends running: each start and stop, with where.
    void watchRats();
    /// Hooks the neighbour's animator so that each event is reported with its changes.
    void watchEvents(NeighbourController& controller);
    void reportEvent(const std::string& op);
    /// The props and skin that his events switch, as they are now, and what changed since the
    /// last look ("GiftLifted shown"), which becomes the new last look; the time scale's change
    /// is named only when `timeScale` is set.
    std::string propChanges(bool timeScale);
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
    // The animator hooked for his events, and the prop states and skin last looked at.
    const engine::Animator* hooked_ = nullptr;
    const NeighborAnimationEvents* props_ = nullptr;
    std::map<const engine::SceneObject*, bool> propShown_;
    std::string skin_;
    float timeScale_ = 1;
    // Each redirection's object to hide, whether it was last seen hidden.
    std::map<const void*, bool> redirectHid_;
    // Whether each prank rat was last seen running.
    std::map<const void*, bool> ratRuns_;
    int sceneLoads_ = 0;
    int replayRequest_ = 0;
};
