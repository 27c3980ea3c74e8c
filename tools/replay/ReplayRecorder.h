#pragma once
#include <cstdint>
#include <fstream>
#include <functional>
#include <span>
#include <sstream>
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/InputEvent.h"
#include "tools/replay/ReplayFile.h"

namespace engine {
class World;
}

/// Writes a run as it plays (--record, and the tests' shipped-game fixture): the start, then
/// every frame's time step, screen size and input events as the world's Input applies them, so
/// whatever feeds the game (the window, a bot, a test) is caught at the one place it all passes;
/// and the neighbour's reactions a bot stages directly, at their frames. Frames without events,
/// and frames that repeat the events of the one before, are counted, not written one by one.
/// With a file the lines stream to it and it is complete once `finish` (or the destructor)
/// writes its end line; without one they are kept in memory, for `text`.
class ReplayRecorder {
public:
    ReplayRecorder(std::string file, const ReplayFile::Start& start)
        : file_(std::move(file)), start_(start) {}
    /// Keeps the replay in memory.
    explicit ReplayRecorder(const ReplayFile::Start& start) : start_(start) {}
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    /// Opens the file and starts recording the world's frames; false with `error` set when
    /// the file cannot be written.
    bool attach(engine::World& world, std::string& error);
    /// The neighbour's reaction `state`, staged in the frame being played.
    void react(const std::string& state);
    /// A comment line at this point of the file ("# " and `text`, one line).
    void note(const std::string& text);
    /// Called at each frame's handover, before the frame is written, with the number the frame
    /// will have (from 1): what it notes goes before the frame.
    void setFrameObserver(std::function<void(uint64_t)> observer) {
        observer_ = std::move(observer);
    }
    /// Writes what is pending and the end line, and stops recording.
    void finish();
    uint64_t frames() const { return frames_; }
    /// The replay kept in memory as a whole file, as if it were finished now.
    std::string text() const;

private:
    void frame(float dt, std::span<const engine::InputEvent> events);
    /// The counted idle or repeated frames as lines.
    std::string runsText() const;
    /// Writes the counted idle or repeated frames.
    void flushRuns();

    std::string file_;
    ReplayFile::Start start_;
    std::ofstream fileOut_;
    std::ostringstream memory_;
    std::ostream* out_ = nullptr;
    engine::World* world_ = nullptr;
    bool haveDt_ = false;
    float dt_ = 0;
    engine::Vec2 screen_{1280, 720};
    uint64_t idle_ = 0;
    /// The last events line written, and frames since that repeated it exactly.
    std::string lastLine_;
    uint64_t again_ = 0;
    uint64_t frames_ = 0;
    std::function<void(uint64_t)> observer_;
};
