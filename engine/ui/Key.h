#pragma once
#include <cstdint>

namespace engine {

/// The keys the game reads. The front end maps its key codes onto these; `Back` is the device's
/// back button (phones), `Escape` the keyboard key.
enum class Key : uint8_t {
    Back,
    Escape,
    W,
    A,
    S,
    D,
    Up,
    Down,
    Left,
    Right,
    E,
    H,
    Shift,
    Space,
    Control,
    Alt,
    Return,
    Count
};

}  // namespace engine
