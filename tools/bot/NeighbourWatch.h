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
/// and his yell at a prank (a level end's line starting).
class NeighbourWatch : public engine::Component {
public:
    std::function<void(const std::string&)> report;
    void lateUpdate() override;

private:
    void say(const std::string& text) const;
    void watchDoors();
    void watchTools();
    void watchYells();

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
    int catchFrames_ = 0;
    // Since when he has stood on the waypoint he heads to, and whether that was reported.
    double onSpotSince_ = -1;
    int settledAt_ = -2;
    // Whether each interactable's object was last seen done (hidden, or switched on).
    std::map<const void*, bool> toolDone_;
    // The voice each level end's line last had, 0 before it is heard.
    std::map<const void*, uint64_t> yellVoice_;
};
