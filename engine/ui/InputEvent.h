#pragma once
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/ui/Key.h"

namespace engine {

/// One event fed to Input between frames: what a window, a bot or a replay hands the game.
struct InputEvent {
    enum class Type : uint8_t {
        PointerDown,
        PointerMove,
        PointerUp,
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        KeyDown,
        KeyUp
    };
    Type type = Type::PointerMove;
    int id = 0;  // button or touch id
    Vec2 position{0};
    Key key = Key::Count;

    bool operator==(const InputEvent&) const = default;
};

}  // namespace engine
