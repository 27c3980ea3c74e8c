#include "core/Constant.h"

#include "engine/core/World.h"

void Constant::LogDesignEvent(engine::World& world, const std::string& eventName) {
    if (isAmazonBuild) return;
    world.log().info("event Is:: " + eventName);
}
