/*
 * Turns fed events into state that holds for a frame. The feeding calls only queue; beginFrame()
 * clears the previous frame's edges and moves the queue to frame_, and apply() then changes the
 * state one event at a time, so beginFrame() has to come first. Mouse button 0 and the primary
 * touch share the same pointer state through setPointerButton().
 */
#include "engine/ui/Input.h"

#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

namespace engine {

Input& Input::of(World& world) {
    return world.system<UiSystem>().input();
}

Input::Input() {
    // Room for a busy frame of events, so steady play never grows these.
    queue_.reserve(64);
    frame_.reserve(64);
}

void Input::pointerDown(Vec2 position, int button) {
    push({EventType::PointerDown, button, position});
}
void Input::pointerMove(Vec2 position) {
    push({EventType::PointerMove, 0, position});
}
void Input::pointerUp(Vec2 position, int button) {
    push({EventType::PointerUp, button, position});
}
void Input::touchDown(int id, Vec2 position) {
    push({EventType::TouchDown, id, position});
}
void Input::touchMove(int id, Vec2 position) {
    push({EventType::TouchMove, id, position});
}
void Input::touchUp(int id, Vec2 position) {
    push({EventType::TouchUp, id, position});
}
void Input::touchCancel(int id) {
    push({EventType::TouchCancel, id, {}});
}
void Input::keyDown(Key key) {
    push({EventType::KeyDown, 0, {}, key});
}
void Input::keyUp(Key key) {
    push({EventType::KeyUp, 0, {}, key});
}

// Works from the state already applied, so a press still waiting in the queue is not released. The
// releases are queued like other input: they take effect next frame and are dropped during
// playback.
void Input::releaseAll() {
    for (size_t k = 0; k < static_cast<size_t>(Key::Count); ++k)
        if (keysHeld_.test(k)) keyUp(static_cast<Key>(k));
    for (size_t i = 0; i < touchCount_; ++i)
        if (touches_[i].phase != TouchPhase::Ended && touches_[i].phase != TouchPhase::Canceled)
            touchCancel(touches_[i].id);
    // The primary touch's cancel, queued above, already lets go of button 0.
    for (int b = 0; b < kButtons; ++b)
        if (held_[b] && !(b == 0 && hasPrimaryTouch_)) pointerUp(pointer_, b);
}

const Touch* Input::touch(int id) const {
    for (size_t i = 0; i < touchCount_; ++i)
        if (touches_[i].id == id) return &touches_[i];
    return nullptr;
}

Touch* Input::findTouch(int id) {
    return const_cast<Touch*>(static_cast<const Input*>(this)->touch(id));
}

void Input::beginFrame(float unscaledDt) {
    down_ = {};
    up_ = {};
    keysPressed_.reset();
    keysReleased_.reset();
    size_t out = 0;
    for (size_t i = 0; i < touchCount_; ++i) {
        Touch t = touches_[i];
        // An ended or cancelled touch stays readable for the frame in which it ended and is
        // dropped here; the survivors close up in order.
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
        t.phase = TouchPhase::Stationary;
        t.delta = Vec2(0);
        touches_[out++] = t;
    }
    touchCount_ = out;
    // Swapping keeps both buffers' capacity.
    frame_.clear();
    // Events fed from now on land in queue_ and wait for the next frame, so frame_ stays unchanged
    // while it is being applied.
    frame_.swap(queue_);
    if (recorder_) recorder_(unscaledDt, frame_);
}

void Input::setPointerButton(int button, bool down, Vec2 position) {
    pointer_ = position;
    if (!valid(button)) return;
    // Edges are set only on a real change, so a repeated down is ignored. A down and an up in one
    // frame leave both edges set and held_ false, so a quick tap is still seen.
    if (down && !held_[button]) {
        held_[button] = true;
        down_[button] = true;
    } else if (!down && held_[button]) {
        held_[button] = false;
        up_[button] = true;
    }
}

void Input::apply(const Event& e) {
    switch (e.type) {
        case EventType::PointerDown:
            setPointerButton(e.id, true, e.position);
            break;
        case EventType::PointerMove:
            pointer_ = e.position;
            break;
        case EventType::PointerUp:
            setPointerButton(e.id, false, e.position);
            break;
        case EventType::TouchDown: {
            // An id that is already listed, such as a finger that ended earlier this frame, reuses
            // its slot, so ids stay unique.
            Touch* t = findTouch(e.id);
            if (!t) {
                if (touchCount_ == touches_.size()) break;  // more fingers than any phone reports
                t = &touches_[touchCount_++];
            }
            *t = {e.id, e.position, Vec2(0), TouchPhase::Began};
            if (!hasPrimaryTouch_ && !held_[0]) {
                hasPrimaryTouch_ = true;
                primaryTouch_ = e.id;
                setPointerButton(0, true, e.position);
            }
            break;
        }
        case EventType::TouchMove: {
            Touch* t = findTouch(e.id);
            if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) break;
            // Accumulates over the frame: moves from x 0 to 3 to 5 give a delta of 5.
            t->delta += e.position - t->position;
            t->position = e.position;
            // Began outlasts moves in the same frame, so readers don't miss the start of the
            // touch.
            if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            if (hasPrimaryTouch_ && primaryTouch_ == e.id) pointer_ = e.position;
            break;
        }
        case EventType::TouchUp:
        case EventType::TouchCancel: {
            Touch* t = findTouch(e.id);
            if (!t) break;
            const bool up = e.type == EventType::TouchUp;
            if (up) {
                t->delta += e.position - t->position;
                t->position = e.position;
            }
            t->phase = up ? TouchPhase::Ended : TouchPhase::Canceled;
            if (hasPrimaryTouch_ && primaryTouch_ == e.id) {
                hasPrimaryTouch_ = false;
                // A cancel carries no position, so the pointer is released at the touch's last
                // known one.
                setPointerButton(0, false, t->position);
            }
            break;
        }
        case EventType::KeyDown:
            // Key::Count equals the bitsets' size, so testing it as an index would throw.
            if (e.key == Key::Count) break;
            // Key repeats arrive while the key is held and must not count as new presses.
            if (!keysHeld_.test(index(e.key))) keysPressed_.set(index(e.key));
            keysHeld_.set(index(e.key));
            break;
        case EventType::KeyUp:
            if (e.key == Key::Count) break;
            if (keysHeld_.test(index(e.key))) keysReleased_.set(index(e.key));
            keysHeld_.reset(index(e.key));
            break;
    }
}

float Input::axis(std::string_view name) const {
    auto either = [this](Key a, Key b) { return keyHeld(a) || keyHeld(b) ? 1.0f : 0.0f; };
    // Opposite keys cancel: D and A together give 1 - 1 = 0.
    if (name == "Horizontal") return either(Key::D, Key::Right) - either(Key::A, Key::Left);
    if (name == "Vertical") return either(Key::W, Key::Up) - either(Key::S, Key::Down);
    if (name == "Fire1") return held_[0] || keyHeld(Key::Control) ? 1.0f : 0.0f;
    if (name == "Fire2") return held_[1] || keyHeld(Key::Alt) ? 1.0f : 0.0f;
    return 0;
}

}  // namespace engine
