#pragma once
#include <SDL.h>

#include <array>
#include <cstdint>
#include <optional>

#include "engine/core/Math.h"
#include "engine/ui/Key.h"

namespace engine {
class Input;
}

/// Feeds SDL's mouse, touch, keyboard and game controller events into the engine's Input, in
/// screen pixels with the origin at the bottom-left. Mouse events SDL makes up from touches are
/// dropped (the engine turns the primary touch into the pointer itself). Look input that has no
/// place in Input (captured mouse motion, the right stick) is collected as degrees of turn.
///
/// Keyboard: WASD and the arrows move, E uses, H hides, Shift sprints (the HUD buttons bound to
/// those keys). Controller: left stick moves (as WASD), right stick looks, A uses (E), B hides
/// (H), left shoulder, left trigger or left stick press sprint (Shift), Start is Escape and Back
/// the back key. Escape and the back key are the game's pause keys (isPause tells a press of
/// them, for the window to let go of what was held first).
class SdlInputMapper {
public:
    explicit SdlInputMapper(engine::Input& input) : input_(input) {}

    /// Window size in SDL's coordinates and the drawable's in pixels (they differ on HiDPI).
    void setWindowSize(engine::Vec2 window, engine::Vec2 drawable);
    /// Captured mouse: motion turns the view, buttons no longer act as the pointer.
    void setMouseLook(bool on, float degreesPerPixel);
    bool mouseLook() const { return mouseLook_; }

    /// Takes an input event; false for events it has nothing to do with.
    bool handle(const SDL_Event& e);
    /// Once a frame: the right stick's turn over `dt` seconds joins the look.
    void tick(float dt);
    /// The turn (yaw right, pitch down) gathered since the last call.
    engine::Vec2 takeLook();

    /// Lets go of every key, button and finger, the controller's included (pause, focus lost).
    void releaseAll();

    static std::optional<engine::Key> keyFor(SDL_Scancode code);
    /// A press that pauses or resumes the game (not a key repeat).
    static bool isPause(const SDL_Event& e);

private:
    void mouseMoved(const SDL_MouseMotionEvent& m);
    void mouseButton(const SDL_MouseButtonEvent& b, bool down);
    /// Touch down, motion or up (`type`), in the finger's own slot of Input.
    void finger(const SDL_TouchFingerEvent& f, Uint32 type);
    /// False for keys the game does not use.
    bool keyboardKey(const SDL_KeyboardEvent& k, bool down);
    void controllerAxis(const SDL_ControllerAxisEvent& a);
    void controllerButton(const SDL_ControllerButtonEvent& b, bool down);
    engine::Vec2 toScreen(float x, float y) const;
    int fingerSlot(SDL_FingerID id, bool create);
    void controllerKey(engine::Key key, bool down, int source);
    void stickKeys(float x, float y);

    engine::Input& input_;
    engine::Vec2 window_{1280, 720};
    engine::Vec2 drawable_{1280, 720};
    bool mouseLook_ = false;
    float sensitivity_ = 0.15f;
    engine::Vec2 look_{0};
    engine::Vec2 rightStick_{0};
    engine::Vec2 leftStick_{0};
    // Nine: the tenth touch id is the virtual look finger's.
    std::array<SDL_FingerID, 9> fingers_{};
    std::array<bool, 9> fingerUsed_{};
    // Per key, which controller inputs hold it (bits), so two of them release it only together.
    std::array<uint8_t, static_cast<size_t>(engine::Key::Count)> held_{};
};
