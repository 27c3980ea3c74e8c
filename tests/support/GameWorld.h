#pragma once
#include "app/GameComponents.h"
#include "app/GameStatics.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/runtime/FrameSystems.h"

/// An engine as the program makes one: the game's statics are reset first, so no test sees
/// what an earlier one in the same process left; then every system, and every component type
/// the content can name registered in its own registry.
class GameEngine : public engine::Engine {
public:
    GameEngine() : Engine(afterReset()) { registerGameComponents(registry()); }

private:
    static engine::SystemList afterReset() {
        resetGameStatics();
        return engine::frameSystems();
    }
};

namespace detail {
// A base, so the engine is made before the world and outlives it.
struct OwnGameEngine {
    GameEngine gameEngine;
};
}  // namespace detail

/// A world of a GameEngine of its own.
class GameWorld : private detail::OwnGameEngine, public engine::World {
public:
    GameWorld() : World(gameEngine) {}
};
