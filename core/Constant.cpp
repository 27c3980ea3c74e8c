#include "core/Constant.h"

#include "engine/core/World.h"
#include "engine/services/AnalyticsService.h"

void Constant::LogDesignEvent(engine::World& world, const std::string& eventName) {
    if (isAmazonBuild) return;
    world.log().info("event Is:: " + eventName);
    // Worlds made without the service (bare tests) keep only the log line.
    if (auto* analytics = world.findSystem<engine::AnalyticsService>())
        analytics->record(eventName);
}
