#pragma once
#include <cstdint>
#include <iosfwd>

namespace engine {
class World;
}

/// Prints the sounds a headless world started since the last call, one line each with the game
/// time and the clip ("t=1.25 sound: sounds/walk_loop.wav (loop)"). Headless worlds play on the
/// silent backend, which keeps a history of what started; call it after every step.
class PlayedSounds {
public:
    void report(engine::World& world, std::ostream& out);

private:
    uint64_t seen_ = 0;
};
