#pragma once

namespace engine {
class World;
}

/// A small built-in night scene that exercises the renderer until the grey-box house and the
/// neighbour figure exist in content: a walled room with furniture, moonlight, lamps, a spot
/// light, a fire, mini-map markers on the route and the neighbour, and a touch HUD (joystick,
/// look area, buttons that press E and H, a stamina bar, the current hint). It dresses a loaded
/// gameplay scene that has no camera of its own.
class PreviewScene {
public:
    /// Adds the scene to `world` unless it already has a camera; true when it did.
    static bool dressIfBare(engine::World& world);
};
