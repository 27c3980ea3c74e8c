#pragma once
#include <cstdlib>
#include <filesystem>

#include "support/GameWorld.h"

/// The world every input of a fuzz target is read into: the game's registry and systems, assets
/// from the repository's content/ (templates and materials the inputs name resolve as in the
/// game). Made once per process; inputs build detached trees only, so one input never changes
/// what the next sees, apart from templates cached on first use.
inline GameWorld& fuzzWorld() {
    static GameWorld* world = [] {
        auto* w = new GameWorld;
        const char* source = std::getenv("TIPTOE_SOURCE_DIR");
        w->assets().setRoot(std::filesystem::path(source ? source : TIPTOE_SOURCE_DIR) / "content");
        return w;
    }();
    return *world;
}
