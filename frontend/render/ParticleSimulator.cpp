/*
 * Keeps one state per emitter and turns all of them into a flat list of instances. update first
 * matches the emitters it is given to their states and spawns into them, then ages, moves and
 * shades the particles of every state, including those whose emitter was not given this time. A
 * state with no emitter and no particles is a free slot, which stateFor hands out again.
 */
#include "frontend/render/ParticleSimulator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/ParticleEmitter.h"

namespace {

// A cap per emitter, so a misconfigured rate cannot eat the frame.
constexpr size_t kMaxPerEmitter = 2048;

}  // namespace

ParticleSimulator::ParticleSimulator() {
    states_.reserve(32);
    instances_.reserve(4096);
}

float ParticleSimulator::random01() {
    // xorshift32: cheap and the same on every run.
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    // The top 24 bits over 2^24 fit a float exactly, so the result starts at 0 and stays below 1.
    return static_cast<float>(seed_ >> 8) / 16777216.0f;
}

ParticleSimulator::State& ParticleSimulator::stateFor(engine::ParticleEmitter& e) {
    // The address alone is not enough: a new emitter may be created where an old one stood, so the
    // token must still read true.
    for (State& s : states_)
        if (s.emitter == &e && s.alive && *s.alive) return s;
    // Reuse the storage of a finished emitter before growing.
    for (State& s : states_)
        if (!s.emitter && s.particles.empty()) {
            s.emitter = &e;
            s.alive = e.lifeToken();
            s.spawnDebt = 0;
            return s;
        }
    // Growing may move the other states, so a reference from an earlier call must not be kept
    // across this one.
    State& s = states_.emplace_back();
    s.emitter = &e;
    s.alive = e.lifeToken();
    s.particles.reserve(64);
    return s;
}

void ParticleSimulator::spawn(State& s, const engine::ParticleEmitter& e,
                              const engine::Vec3& origin) {
    if (s.particles.size() >= kMaxPerEmitter) return;
    Particle p;
    const float angle = random01() * 6.2831853f;
    const float spread = 0.15f + 0.25f * random01();
    p.position = origin + engine::Vec3(std::cos(angle), 0, std::sin(angle)) *
                              (0.1f * e.startSize() * random01());
    p.velocity =
        engine::Vec3(std::cos(angle) * spread, 0.6f + 0.6f * random01(), std::sin(angle) * spread);
    p.lifetime = e.lifetime() * (0.75f + 0.5f * random01());
    p.size = e.startSize();
    s.particles.push_back(p);
}

void ParticleSimulator::update(std::span<engine::ParticleEmitter* const> emitters, float dt) {
    for (State& s : states_)
        s.seen = false;
    for (engine::ParticleEmitter* e : emitters) {
        State& s = stateFor(*e);
        s.seen = true;
        s.color = e->color();
        if (e->isPlaying() && e->lifetime() > 0 && e->startSize() > 0) {
            // Fractions carry over between frames: a rate of 10 with dt 0.016 adds 0.16, so the
            // seventh frame reaches 1.12, spawns one particle and keeps 0.12.
            s.spawnDebt += e->rate() * dt;
            const engine::Vec3 origin = e->transform().position();
            while (s.spawnDebt >= 1) {
                spawn(s, *e, origin);
                s.spawnDebt -= 1;
            }
        } else {
            s.spawnDebt = 0;
        }
    }
    instances_.clear();
    for (State& s : states_) {
        // An emitter that was disabled or destroyed lets its live particles finish.
        if (!s.seen) {
            s.emitter = nullptr;
            s.alive.reset();
        }
        std::erase_if(s.particles, [dt](Particle& p) {
            p.age += dt;
            return p.age >= p.lifetime;
        });
        for (Particle& p : s.particles) {
            p.position += p.velocity * dt;
            const float t = p.age / p.lifetime;
            const float size = p.size * (1 - 0.6f * t);
            // A quick rise, then a long fall: at t = 0.1 the factor is 0.4 * 0.9 = 0.36, at t =
            // 0.5 it is 0.5.
            const float alpha = s.color.a * std::min(1.0f, 4 * t) * (1 - t);
            instances_.push_back({engine::Vec4(p.position, size * 0.5f),
                                  engine::Vec4(s.color.r, s.color.g, s.color.b, alpha)});
        }
    }
}
