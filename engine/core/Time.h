#pragma once
#include <cstdint>

namespace engine {

/// Frame and game time. Scaled time drives waits, delayed calls, tweens, animators and fixed
/// steps; unscaled time is there for whoever needs real time (sound, UI effects).
class Time {
public:
    /// Scaled seconds of this frame; inside a fixed step, the fixed step length.
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    /// Scaled seconds since the world started (at the start of this frame).
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    void setFixedDeltaTime(float dt) { fixedDeltaTime_ = dt > 0 ? dt : fixedDeltaTime_; }
    uint64_t frameCount() const { return frameCount_; }
    /// Frame time used when a frame is stepped without a measured time (headless runs).
    float fixedFrameTime() const { return fixedFrameTime_; }
    void setFixedFrameTime(float dt) { fixedFrameTime_ = dt; }
    /// Longest frame time accepted; longer frames (a stall, a breakpoint) are clamped.
    static constexpr float kMaxFrameTime = 0.1f;

private:
    friend class World;
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    double time_ = 0;
    double unscaledTime_ = 0;
    float timeScale_ = 1;
    float fixedDeltaTime_ = 0.02f;
    double fixedAccumulator_ = 0;
    uint64_t frameCount_ = 0;
    bool inFixedStep_ = false;
    float fixedFrameTime_ = 1.0f / 60.0f;
};

}  // namespace engine
