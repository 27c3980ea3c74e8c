#pragma once
#include "engine/core/Component.h"
#include "engine/data/Description.h"

/// Sends the neighbour after a player who stays outside this zone too long: once the player
/// leaves, a count goes up each second, and when it passes `timeThreshold` the neighbour is
/// sent to where the player stands, unless the player is hidden. Each zone sends him at most
/// once per scene; the count is shared by every zone.
class CheckPlayerMovement : public engine::Component {
public:
    float timeThreshold = 0;
    /// Found at start: the object tagged "Enemy".
    engine::SceneObject* Neighbor = nullptr;
    /// The player is outside and the timer runs.
    bool playOnce = false;
    /// The neighbour has been sent; never cleared.
    bool TimeFinish = false;
    /// Seconds counted, shared by every zone.
    static inline int count = 0;

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
    engine::Routine StartTimer();

    static void describe(engine::Description<CheckPlayerMovement>& d);
};
