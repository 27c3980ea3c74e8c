#pragma once
#include <array>
#include <bitset>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/InputEvent.h"
#include "engine/ui/Key.h"
#include "engine/ui/Touch.h"

namespace engine {

class World;

/// Pointer, touch and key state of the current frame, readable by any component.
///
/// The front end (or a test) feeds events between frames; the UI system applies them at the
/// start of the next frame (step 1), in the order fed, and routes pointers and touches to the
/// UI. Positions are screen pixels with the origin at the bottom-left and y up.
///
/// The pointer is the mouse's primary button. A touch that begins while the pointer is up and
/// no other finger drives it becomes the primary touch and drives the pointer too, so code that
/// reads the pointer works on a phone (the front end must not also send mouse events it
/// synthesised from touches).
///
/// Engine axes for a free camera: "Horizontal" (A/D, Left/Right) and "Vertical" (S/W,
/// Down/Up) are -1, 0 or 1 from keys; "Fire1" is 1 while the primary button or Control is
/// held, "Fire2" while the secondary button or Alt is held. Unknown axis names read 0.
class Input {
public:
    static constexpr int kMaxTouches = 10;
    static constexpr int kButtons = 3;

    /// The Input of a world's UI system.
    static Input& of(World& world);

    // Feeding; call between frames.
    void pointerDown(Vec2 position, int button = 0);
    void pointerMove(Vec2 position);
    void pointerUp(Vec2 position, int button = 0);
    void touchDown(int id, Vec2 position);
    void touchMove(int id, Vec2 position);
    void touchUp(int id, Vec2 position);
    /// The system took the finger away (a call, a gesture of the OS): a release over nothing.
    void touchCancel(int id);
    void keyDown(Key key);
    void keyUp(Key key);
    /// Releases every key, button and finger (focus lost, application paused).
    void releaseAll();

    // Reading this frame's state.
    Vec2 pointerPosition() const { return pointer_; }
    bool pointerDownThisFrame(int button = 0) const { return valid(button) && down_[button]; }
    bool pointerHeld(int button = 0) const { return valid(button) && held_[button]; }
    bool pointerUpThisFrame(int button = 0) const { return valid(button) && up_[button]; }
    std::span<const Touch> touches() const { return {touches_.data(), touchCount_}; }
    const Touch* touch(int id) const;
    bool keyHeld(Key key) const { return keysHeld_.test(index(key)); }
    bool keyPressed(Key key) const { return keysPressed_.test(index(key)); }
    bool keyReleased(Key key) const { return keysReleased_.test(index(key)); }
    float axis(std::string_view name) const;

    /// Sees, at each frame's start, the frame's time step and the events it applies: every
    /// feeder (window, bot, test) passes here, so this is where a run is recorded. Empty: none.
    using Recorder = std::function<void(float unscaledDt, std::span<const InputEvent>)>;
    void setRecorder(Recorder recorder) { recorder_ = std::move(recorder); }
    /// While playing back, events fed through the calls above are dropped and only those
    /// handed to `replay` reach the game (a replay drives the run; the window's own input and
    /// the releases of a lost focus do not).
    void setPlayback(bool on) { playback_ = on; }
    bool playback() const { return playback_; }
    /// Queues recorded events for the next frame, as they were fed.
    void replay(std::span<const InputEvent> events) {
        queue_.insert(queue_.end(), events.begin(), events.end());
    }

    Input();

private:
    friend class UiSystem;

    using EventType = InputEvent::Type;
    using Event = InputEvent;

    static size_t index(Key k) { return static_cast<size_t>(k); }
    static bool valid(int button) { return button >= 0 && button < kButtons; }
    void push(const Event& e) {
        if (!playback_) queue_.push_back(e);
    }
    /// Step 1: clears this frame's edges and hands the fed events over to `frameEvents()`.
    void beginFrame(float unscaledDt);
    std::span<const Event> frameEvents() const { return frame_; }
    /// Applies one fed event to the state.
    void apply(const Event& e);
    Touch* findTouch(int id);
    void setPointerButton(int button, bool down, Vec2 position);

    std::vector<Event> queue_;
    std::vector<Event> frame_;
    Vec2 pointer_{0};
    std::array<bool, kButtons> held_{};
    std::array<bool, kButtons> down_{};
    std::array<bool, kButtons> up_{};
    std::array<Touch, kMaxTouches> touches_{};
    size_t touchCount_ = 0;
    int primaryTouch_ = -1;
    bool hasPrimaryTouch_ = false;
    std::bitset<static_cast<size_t>(Key::Count)> keysHeld_, keysPressed_, keysReleased_;
    Recorder recorder_;
    bool playback_ = false;
};

}  // namespace engine
