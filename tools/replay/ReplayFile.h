#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/InputEvent.h"

/// A recorded run: how it started (seed, level, episode, splash, content folder) and, frame by
/// frame, the time step, the screen size and the input events the game applied, with the
/// neighbour's reactions a bot staged directly. The text format is in docs/replay-format.md;
/// `read` refuses a damaged file with its name and line.
class ReplayFile {
public:
    /// The version written; every version from kOldestVersion on is read.
    static constexpr int kVersion = 2;
    static constexpr int kOldestVersion = 1;
    static constexpr const char* kMagic = "tiptoe-replay";
    /// Bounds on what a file may ask for, so a hostile one cannot run memory or time away.
    static constexpr uintmax_t kMaxFileBytes = 64u << 20;
    static constexpr size_t kMaxLineBytes = 256u << 10;
    static constexpr size_t kMaxEventsPerFrame = 4096;
    /// About a year of frames at 60 a second.
    static constexpr uint64_t kMaxFrames = 2'000'000'000;
    /// The longest animation state name a react line may give.
    static constexpr size_t kMaxStateBytes = 64;

    struct Start {
        unsigned seed = 1;
        std::optional<int> level;
        bool survival = false;
        bool splash = false;
        std::optional<std::string> contentDir;
        /// The line of the level, for a message about it once the run starts.
        int levelLine = 0;
    };
    /// `count` frames alike: the same time step and screen, with `events` in the first (an
    /// idle or events line) or in every one (an again line).
    struct Frame {
        float dt = 0;
        engine::Vec2 screen{0};
        uint64_t count = 1;
        std::vector<engine::InputEvent> events;
        bool everyFrame = false;
    };

    /// A reaction of the neighbour staged in frame `frame` (counted from 1), after its input,
    /// where the bot's update would stage it.
    struct Reaction {
        uint64_t frame = 0;
        std::string state;
        int line = 0;
    };

    int version = kVersion;
    Start start;
    std::vector<Frame> frames;
    std::vector<Reaction> reactions;
    uint64_t frameCount = 0;
    /// The file's name as messages give it.
    std::string name;

    static std::optional<ReplayFile> read(const std::filesystem::path& file, std::string& error);
    /// Reads text already in memory; `name` is what messages call it.
    static std::optional<ReplayFile> parse(std::string_view text, const std::string& name,
                                           std::string& error);

    /// The lines that open a file for a run that starts this way.
    static std::string headerText(const Start& start);
    /// One frame's events as a line ("f ..."), without the newline.
    static std::string eventsLine(std::span<const engine::InputEvent> events);
    /// A staged reaction as a line ("react STATE"), without the newline.
    static std::string reactLine(const std::string& state);
    /// A float written so it reads back to the same bits.
    static std::string number(float v);
};
