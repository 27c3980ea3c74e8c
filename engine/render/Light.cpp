/*
 * Registers a light with its world's RenderSystem while it is enabled, and describes its stored
 * fields together with the ranges that values read into them must keep.
 */
#include "engine/render/Light.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void Light::describe(Description<Light>& d) {
    d.field("lightType", &Light::type_);
    d.field("color", &Light::color_);
    d.field("intensity", &Light::intensity_);
    d.field("range", &Light::range_);
    d.field("spotAngle", &Light::spotAngle_);
    d.validate(&Light::check);
}

void Light::check(ReadContext& ctx) {
    // Written as a negated >= so that NaN, which fails every comparison, is reported as an error
    // too.
    if (!(intensity_ >= 0)) ctx.error("intensity must not be negative");
    if (!(range_ >= 0)) ctx.error("range must not be negative");
    if (!(spotAngle_ >= 1 && spotAngle_ <= 179)) ctx.error("spotAngle must be 1..179");
}

void Light::onEnable() {
    world().system<RenderSystem>().addLight(*this);
}

void Light::onDisable() {
    if (auto* s = world().findSystem<RenderSystem>()) s->removeLight(*this);
}

void Light::setSpotAngle(float degrees) {
    spotAngle_ = std::clamp(degrees, 1.0f, 179.0f);
}

}  // namespace engine
