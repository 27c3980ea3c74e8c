#pragma once
#include "engine/core/Component.h"
#include "engine/data/Description.h"

namespace engine {

/// A particle effect described for the renderer (fire, sparks, a marker glow): how many
/// particles a second, how long each lives, how big it starts and its colour. The backend
/// simulates and draws it while it is enabled, active and playing; game code reads and changes
/// the values at any time (a fire dies down by lowering its start size).
class ParticleEmitter : public Component {
public:
    static void describe(Description<ParticleEmitter>& d);

    void onEnable() override;
    void onDisable() override;

    /// Particles per second, 0 or more.
    float rate() const { return rate_; }
    /// Seconds each particle lives, 0 or more.
    float lifetime() const { return lifetime_; }
    /// Size of a new particle in world units, 0 or more.
    float startSize() const { return startSize_; }
    void setStartSize(float size) { startSize_ = size < 0 ? 0 : size; }
    const Color& color() const { return color_; }
    void setColor(const Color& color) { color_ = color; }

    /// Emitting; stopping lets live particles finish.
    bool isPlaying() const { return playing_; }
    void play() { playing_ = true; }
    void stop() { playing_ = false; }

private:
    void check(ReadContext& ctx);

    float rate_ = 10;
    float lifetime_ = 1;
    float startSize_ = 1;
    Color color_ = Color::white();
    bool playing_ = true;
};

}  // namespace engine
