#pragma once
#include <cstdint>

#include "frontend/ReplayFile.h"

namespace engine {
class World;
}

/// Plays a replay's frames into a world (--replay): each step hands the frame's recorded events
/// to Input, sets the recorded screen size and steps the world by the recorded time step. While
/// attached, the events anything else feeds (the window, a lost focus) are dropped.
class ReplayPlayer {
public:
    explicit ReplayPlayer(ReplayFile replay) : replay_(std::move(replay)) {}

    void attach(engine::World& world);
    /// Steps one recorded frame; false (without stepping) once every frame has been played.
    bool step(engine::World& world);
    bool done() const { return played_ >= replay_.frameCount; }
    uint64_t played() const { return played_; }
    const ReplayFile& replay() const { return replay_; }

private:
    ReplayFile replay_;
    size_t run_ = 0;
    uint64_t inRun_ = 0;
    uint64_t played_ = 0;
};
