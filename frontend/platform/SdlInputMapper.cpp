/*
 * Translates SDL events into calls on the engine's Input, and gathers look motion that the caller
 * fetches separately. handle() passes each event by type to a private handler, which converts
 * positions or looks up keys. Controller buttons and sticks go through controllerKey(), which
 * merges several inputs holding one key, while keyboard keys go straight to Input. Mouse motion
 * joins look_ as it arrives but the right stick only in tick(), so tick() must run before
 * takeLook() for a frame's stick turn to count in that frame.
 */
#include "frontend/platform/SdlInputMapper.h"

#include <cmath>

#include "engine/ui/Input.h"

using engine::Key;
using engine::Vec2;

namespace {

constexpr float kStickDeadZone = 0.2f;
constexpr float kStickLookDegreesPerSecond = 160;
// A stick direction is pressed beyond 0.5 and let go only at 0.35 or less; in between it keeps its
// state.
constexpr float kPress = 0.5f, kRelease = 0.35f;

// Bit numbers within a held_ entry, so they must stay below 8. Inputs that can hold the same key
// need different numbers; buttons mapped to different keys can share kButton.
enum Source : int {
    kButton = 0,
    kShoulder = 1,
    kTrigger = 2,
    kStickPress = 3,
    kStickX = 4,
    kStickY = 5
};

// SDL's axis range is -32768 to 32767, so the lowest value would come out just below -1 without
// the limit.
float axisValue(Sint16 v) {
    return std::fmax(-1.0f, static_cast<float>(v) / 32767.0f);
}

}  // namespace

void SdlInputMapper::setWindowSize(Vec2 window, Vec2 drawable) {
    window_ = window;
    drawable_ = drawable;
}

void SdlInputMapper::setMouseLook(bool on, float degreesPerPixel) {
    mouseLook_ = on;
    sensitivity_ = degreesPerPixel;
}

Vec2 SdlInputMapper::toScreen(float x, float y) const {
    // With a 1280x720 window and a 2560x1440 drawable, the point (100, 100) becomes (200, 1240). A
    // window size of zero, which would divide by zero, gives a scale of 1.
    const Vec2 scale(window_.x > 0 ? drawable_.x / window_.x : 1,
                     window_.y > 0 ? drawable_.y / window_.y : 1);
    return {x * scale.x, (window_.y - y) * scale.y};
}

// Scancodes name physical positions, so the WASD block stays in place on other keyboard layouts.
std::optional<Key> SdlInputMapper::keyFor(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_W:
            return Key::W;
        case SDL_SCANCODE_A:
            return Key::A;
        case SDL_SCANCODE_S:
            return Key::S;
        case SDL_SCANCODE_D:
            return Key::D;
        case SDL_SCANCODE_UP:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
            return Key::Down;
        case SDL_SCANCODE_LEFT:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Key::Right;
        case SDL_SCANCODE_E:
            return Key::E;
        case SDL_SCANCODE_F:
            return Key::F;
        case SDL_SCANCODE_H:
            return Key::H;
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT:
            return Key::Shift;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_LCTRL:
        case SDL_SCANCODE_RCTRL:
            return Key::Control;
        case SDL_SCANCODE_LALT:
        case SDL_SCANCODE_RALT:
            return Key::Alt;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return Key::Return;
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        case SDL_SCANCODE_AC_BACK:
            return Key::Back;
        default:
            return std::nullopt;
    }
}

// Without the repeat check, holding Escape down would count as one pause press after another.
bool SdlInputMapper::isPause(const SDL_Event& e) {
    if (e.type == SDL_KEYDOWN)
        return !e.key.repeat && (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE ||
                                 e.key.keysym.scancode == SDL_SCANCODE_AC_BACK);
    return e.type == SDL_CONTROLLERBUTTONDOWN && (e.cbutton.button == SDL_CONTROLLER_BUTTON_START ||
                                                  e.cbutton.button == SDL_CONTROLLER_BUTTON_BACK);
}

void SdlInputMapper::releaseAll() {
    // With the bits cleared, the later release of a controller button still held down sends no
    // second keyUp. Finger slots are not touched here; each is freed by its own SDL_FINGERUP.
    held_ = {};
    leftStick_ = rightStick_ = look_ = Vec2(0);
    input_.releaseAll();
}

// A finger that already has a slot keeps it; otherwise, with `create`, it takes the lowest free
// one. The result is -1 when all are taken or the finger is unknown, and the caller then ignores
// the event.
int SdlInputMapper::fingerSlot(SDL_FingerID id, bool create) {
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (fingerUsed_[i] && fingers_[i] == id) return static_cast<int>(i);
    if (!create) return -1;
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (!fingerUsed_[i]) {
            fingerUsed_[i] = true;
            fingers_[i] = id;
            return static_cast<int>(i);
        }
    return -1;
}

// Input hears only of the first press and the last release. With Shift held by shoulder (bit value
// 2) and trigger (4), the entry is 6; letting go of the shoulder leaves 4 and sends nothing, and
// letting go of the trigger gives 0 and sends keyUp. Repeating the same state sends nothing
// either.
void SdlInputMapper::controllerKey(Key key, bool down, int source) {
    uint8_t& bits = held_[static_cast<size_t>(key)];
    const uint8_t before = bits;
    const auto bit = static_cast<uint8_t>(1u << source);
    bits = down ? static_cast<uint8_t>(bits | bit) : static_cast<uint8_t>(bits & ~bit);
    if (!before && bits) input_.keyDown(key);
    if (before && !bits) input_.keyUp(key);
}

void SdlInputMapper::stickKeys(float x, float y) {
    // Digital movement with hysteresis, so a stick resting near the threshold does not chatter.
    auto axis = [&](float v, Key negative, Key positive, int source) {
        // The stick's own bit serves as the memory for the hysteresis: at 0.4 a direction stays
        // held after 0.6, but is not pressed when coming up from 0.3.
        const bool negHeld = held_[static_cast<size_t>(negative)] & (1u << source);
        const bool posHeld = held_[static_cast<size_t>(positive)] & (1u << source);
        controllerKey(negative, negHeld ? v < -kRelease : v < -kPress, source);
        controllerKey(positive, posHeld ? v > kRelease : v > kPress, source);
    };
    axis(x, Key::A, Key::D, kStickX);
    // SDL's stick y grows downwards.
    axis(y, Key::W, Key::S, kStickY);
}

// True means the event's type is handled here, even if the handler then drops it. Only keyboard
// events can return false for their content, when the key has no mapping.
bool SdlInputMapper::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEMOTION:
            mouseMoved(e.motion);
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            mouseButton(e.button, e.type == SDL_MOUSEBUTTONDOWN);
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            finger(e.tfinger, e.type);
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return keyboardKey(e.key, e.type == SDL_KEYDOWN);
        case SDL_CONTROLLERAXISMOTION:
            controllerAxis(e.caxis);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            controllerButton(e.cbutton, e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        default:
            return false;
    }
}

void SdlInputMapper::mouseMoved(const SDL_MouseMotionEvent& m) {
    if (m.which == SDL_TOUCH_MOUSEID) return;
    if (mouseLook_) {
        // Relative motion is used because a captured pointer has no useful position. At 0.15
        // degrees per pixel, 10 pixels to the right add 1.5 degrees of yaw.
        look_ += Vec2(static_cast<float>(m.xrel), static_cast<float>(m.yrel)) * sensitivity_;
        return;
    }
    input_.pointerMove(toScreen(static_cast<float>(m.x), static_cast<float>(m.y)));
}

void SdlInputMapper::mouseButton(const SDL_MouseButtonEvent& b, bool down) {
    if (b.which == SDL_TOUCH_MOUSEID || mouseLook_) return;
    const int button = b.button == SDL_BUTTON_LEFT     ? 0
                       : b.button == SDL_BUTTON_RIGHT  ? 1
                       : b.button == SDL_BUTTON_MIDDLE ? 2
                                                       : -1;
    if (button < 0) return;
    const Vec2 p = toScreen(static_cast<float>(b.x), static_cast<float>(b.y));
    if (down)
        input_.pointerDown(p, button);
    else
        input_.pointerUp(p, button);
}

// SDL measures fingers from the top-left, so y is flipped: (0.25, 0.25) on a 1280x720 drawable is
// (320, 540). Only a touch down may claim a slot, so a finger that found none is ignored until it
// lifts.
void SdlInputMapper::finger(const SDL_TouchFingerEvent& f, Uint32 type) {
    const int slot = fingerSlot(f.fingerId, type == SDL_FINGERDOWN);
    if (slot < 0) return;
    // Finger positions are fractions of the window.
    const Vec2 p(f.x * drawable_.x, (1 - f.y) * drawable_.y);
    if (type == SDL_FINGERDOWN) {
        input_.touchDown(slot, p);
    } else if (type == SDL_FINGERMOTION) {
        input_.touchMove(slot, p);
    } else {
        input_.touchUp(slot, p);
        fingerUsed_[static_cast<size_t>(slot)] = false;
    }
}

bool SdlInputMapper::keyboardKey(const SDL_KeyboardEvent& k, bool down) {
    // Repeats are reported as handled but not forwarded, since Input was told of the key at the
    // first press.
    if (k.repeat) return true;
    const auto key = keyFor(k.keysym.scancode);
    if (!key) return false;
    if (down)
        input_.keyDown(*key);
    else
        input_.keyUp(*key);
    return true;
}

void SdlInputMapper::controllerAxis(const SDL_ControllerAxisEvent& a) {
    const float v = axisValue(a.value);
    switch (a.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            leftStick_.x = v;
            break;
        case SDL_CONTROLLER_AXIS_LEFTY:
            leftStick_.y = v;
            break;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            rightStick_.x = v;
            break;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            rightStick_.y = v;
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            controllerKey(Key::Shift, v > kPress, kTrigger);
            break;
        default:
            break;
    }
    // An event carries one axis, so the stored pair is used. Running this for the other axes too
    // is harmless, as unchanged keys send nothing.
    stickKeys(leftStick_.x, leftStick_.y);
}

void SdlInputMapper::controllerButton(const SDL_ControllerButtonEvent& b, bool down) {
    switch (b.button) {
        case SDL_CONTROLLER_BUTTON_A:
            controllerKey(Key::E, down, kButton);
            break;
        case SDL_CONTROLLER_BUTTON_B:
            controllerKey(Key::H, down, kButton);
            break;
        case SDL_CONTROLLER_BUTTON_X:
            controllerKey(Key::F, down, kButton);
            break;
        // Shoulder, trigger and stick press all map to Shift, so each has its own source.
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            controllerKey(Key::Shift, down, kShoulder);
            break;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            controllerKey(Key::Shift, down, kStickPress);
            break;
        case SDL_CONTROLLER_BUTTON_START:
            controllerKey(Key::Escape, down, kButton);
            break;
        case SDL_CONTROLLER_BUTTON_BACK:
            controllerKey(Key::Back, down, kButton);
            break;
        default:
            break;
    }
}

void SdlInputMapper::tick(float dt) {
    Vec2 s = rightStick_;
    const float len = std::sqrt(s.x * s.x + s.y * s.y);
    // This return also keeps a centred stick, with length 0, from reaching the division below.
    if (len < kStickDeadZone) return;
    // Rescaled past the dead zone so slow turns are possible.
    s *= (std::fmin(len, 1.0f) - kStickDeadZone) / (1 - kStickDeadZone) / len;
    // A stick at length 0.6 is scaled to (0.6 - 0.2) / 0.8 = 0.5, so it turns at 80 degrees per
    // second. Multiplying by dt makes the turn independent of the frame rate.
    look_ += s * kStickLookDegreesPerSecond * dt;
}

// Reading empties the store, so a second call in the same frame gets only what arrived in between.
Vec2 SdlInputMapper::takeLook() {
    const Vec2 l = look_;
    look_ = Vec2(0);
    return l;
}
