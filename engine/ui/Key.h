#pragma once
#include <cstdint>

#include "engine/data/EnumNames.h"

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
    F,
    H,
    Shift,
    Space,
    Control,
    Alt,
    Return,
    /// No key (a button no key presses).
    Count
};

template <>
struct EnumNames<Key> {
    static constexpr const char* typeName = "Key";
    static constexpr EnumEntry<Key> entries[] = {{Key::Back, "Back"},   {Key::Escape, "Escape"},
                                                 {Key::W, "W"},         {Key::A, "A"},
                                                 {Key::S, "S"},         {Key::D, "D"},
                                                 {Key::Up, "Up"},       {Key::Down, "Down"},
                                                 {Key::Left, "Left"},   {Key::Right, "Right"},
                                                 {Key::E, "E"},         {Key::F, "F"},
                                                 {Key::H, "H"},         {Key::Shift, "Shift"},
                                                 {Key::Space, "Space"}, {Key::Control, "Control"},
                                                 {Key::Alt, "Alt"},     {Key::Return, "Return"},
                                                 {Key::Count, "None"}};
};

}  // namespace engine
