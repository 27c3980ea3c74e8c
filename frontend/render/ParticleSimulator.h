#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class ParticleEmitter;
}

/// The particles of every emitter the renderer is given: spawned at the emitter's rate while it
/// plays, each rising and spreading a little, fading and shrinking over its lifetime. State is
/// kept per emitter and dropped once its emitter is gone and its particles have died. Storage
/// is reused, so a steady effect allocates nothing.
class ParticleSimulator {
public:
    /// One particle as the GPU draws it (instance data).
    struct Instance {
        engine::Vec4 centerSize{0};
        engine::Vec4 color{0};
    };

    ParticleSimulator();
    /// Advances by `dt` seconds of game time (0 freezes everything).
    void update(std::span<engine::ParticleEmitter* const> emitters, float dt);
    /// Every live particle, for this frame.
    const std::vector<Instance>& instances() const { return instances_; }

private:
    struct Particle {
        engine::Vec3 position{0};
        engine::Vec3 velocity{0};
        float age = 0;
        float lifetime = 1;
        float size = 1;
    };
    struct State {
        const engine::ParticleEmitter* emitter = nullptr;
        std::shared_ptr<bool> alive;
        std::vector<Particle> particles;
        float spawnDebt = 0;
        bool seen = false;
        engine::Color color;
    };

    float random01();
    State& stateFor(engine::ParticleEmitter& e);
    void spawn(State& s, const engine::ParticleEmitter& e, const engine::Vec3& origin);

    std::vector<State> states_;
    std::vector<Instance> instances_;
    uint32_t seed_ = 0x9E3779B9u;
};
