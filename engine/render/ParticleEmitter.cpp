/*
 * Exposes the emitter's fields and its play and stop operations to the data description, and keeps
 * it in the world's RenderSystem list while enabled.
 */
#include "engine/render/ParticleEmitter.h"

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void ParticleEmitter::describe(Description<ParticleEmitter>& d) {
    d.field("rate", &ParticleEmitter::rate_);
    d.field("lifetime", &ParticleEmitter::lifetime_);
    d.field("startSize", &ParticleEmitter::startSize_);
    d.field("color", &ParticleEmitter::color_);
    d.field("playing", &ParticleEmitter::playing_);
    d.op("play", &ParticleEmitter::play);
    d.op("stop", &ParticleEmitter::stop);
    d.validate(&ParticleEmitter::check);
}

// Each test is written as !(x >= 0) so that NaN is rejected along with negative values; zero
// passes.
void ParticleEmitter::check(ReadContext& ctx) {
    if (!(rate_ >= 0)) ctx.error("rate must not be negative");
    if (!(lifetime_ >= 0)) ctx.error("lifetime must not be negative");
    if (!(startSize_ >= 0)) ctx.error("startSize must not be negative");
}

void ParticleEmitter::onEnable() {
    world().system<RenderSystem>().addEmitter(*this);
}

void ParticleEmitter::onDisable() {
    // With no render system found there is no list to leave.
    if (auto* s = world().findSystem<RenderSystem>()) s->removeEmitter(*this);
}

}  // namespace engine
