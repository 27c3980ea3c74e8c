#pragma once
#include <cstdint>
#include <fstream>
#include <span>
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/InputEvent.h"
#include "frontend/ReplayFile.h"

namespace engine {
class World;
}

/// Writes a run as it plays (--record): the start, then every frame's time step, screen size
/// and input events as the world's Input applies them, so whatever feeds the game (the window,
/// a bot, a test) is caught at the one place it all passes. Frames without events, and frames
/// that repeat the events of the one before, are counted, not written one by one; the file is
/// complete once `finish` (or the destructor) writes its end line.
class ReplayRecorder {
public:
    ReplayRecorder(std::string file, const ReplayFile::Start& start)
        : file_(std::move(file)), start_(start) {}
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    /// Opens the file and starts recording the world's frames; false with `error` set when
    /// the file cannot be written.
    bool attach(engine::World& world, std::string& error);
    /// Writes what is pending and the end line, and stops recording.
    void finish();
    uint64_t frames() const { return frames_; }

private:
    void frame(float dt, std::span<const engine::InputEvent> events);
    /// Writes the counted idle or repeated frames.
    void flushRuns();

    std::string file_;
    ReplayFile::Start start_;
    std::ofstream out_;
    engine::World* world_ = nullptr;
    bool haveDt_ = false;
    float dt_ = 0;
    engine::Vec2 screen_{1280, 720};
    uint64_t idle_ = 0;
    /// The last events line written, and frames since that repeated it exactly.
    std::string lastLine_;
    uint64_t again_ = 0;
    uint64_t frames_ = 0;
};
