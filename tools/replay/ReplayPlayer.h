#pragma once
#include <cstdint>

#include "tools/replay/ReplayFile.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

/// Plays a replay's frames into a world (--replay): each step hands the frame's recorded events
/// to Input, sets the recorded screen size and steps the world by the recorded time step. While
/// attached, the events anything else feeds (the window, a lost focus) are dropped. The
/// neighbour's staged reactions are staged again in their frames by a ReplayStaging component
/// (`stageOn`), at the place in the frame the bot's object had.
class ReplayPlayer {
public:
    explicit ReplayPlayer(ReplayFile replay) : replay_(std::move(replay)) {}

    void attach(engine::World& world);
    /// Adds the component that stages the replay's reactions to `o`, which should stand where
    /// the recorded run's bot stood in the frame's order (its hidden object).
    void stageOn(engine::SceneObject& o);
    /// Steps one recorded frame; false (without stepping) once every frame has been played.
    bool step(engine::World& world);
    bool done() const { return played_ >= replay_.frameCount; }
    /// The frames played; while a frame is stepped, the number of that frame (from 1).
    uint64_t played() const { return played_; }
    const ReplayFile& replay() const { return replay_; }
    /// The reaction due in the frame being played, or null; each is handed out once, and those
    /// whose frame has passed are skipped.
    const ReplayFile::Reaction* nextReaction();

private:
    ReplayFile replay_;
    size_t run_ = 0;
    uint64_t inRun_ = 0;
    uint64_t played_ = 0;
    size_t reaction_ = 0;
};
