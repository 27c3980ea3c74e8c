#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/data/Description.h"

/// Sends one design event, "Level<level>:Tool<ObjectId>:<EventMsg>", when its object comes on
/// (OnActive) or goes off (not OnActive), as the level's pieces switch. An object that goes
/// because it is destroyed or its scene unloads sends nothing: that is no moment of play.
class LogEvent : public engine::Component {
public:
    bool OnActive = false;
    int32_t ObjectId = 0;
    std::string EventMsg;

    void onEnable() override;
    void onDisable() override;
    /// The event this component sends in the current level.
    std::string eventName() const;

    static void describe(engine::Description<LogEvent>& d);
};
