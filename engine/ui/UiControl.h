#pragma once
#include "engine/core/Component.h"
#include "engine/data/Description.h"
#include "engine/ui/PointerEvent.h"

namespace engine {

class Input;
class RectTransform;
class UiSystem;

/// Base of the UI's interactive controls (buttons, toggles, scroll views, the joystick, the
/// look area). The UI system routes pointers to them during step 1 of the frame:
///  - a press goes to the nearest active and enabled control at or above the graphic hit;
///  - a control is held by one finger at a time (another finger on it is taken and ignored);
///  - dragging controls receive drags at once (joystick, look area) or after the pointer has
///    moved past the drag threshold (scroll views); a press on a non-dragging control inside a
///    dragging one is released, without a click, when the drag moves past the threshold;
///  - a release ends the drag, then the press.
/// A control that is disabled or deactivated while held reports its release at once, during the
/// call that disabled it, with the last position it saw (not over itself, so no click).
/// Subclasses that override onEnable/onDisable call the base versions.
class UiControl : public Component {
public:
    enum class DragMode { None, Immediate, AfterThreshold };

    bool held() const { return finger_ != kNoFinger; }
    bool dragging() const { return dragging_; }
    RectTransform* rectTransform() const;

    void onEnable() override;
    void onDisable() override;

protected:
    static constexpr int kNoFinger = -1000;

    virtual DragMode dragMode() const { return DragMode::None; }
    /// True for controls that take presses the UI did not (the look area): they catch a press
    /// inside their rectangle that hit no raycast target.
    virtual bool takesUnclaimedPresses() const { return false; }
    virtual void pressed(const PointerEvent&) {}
    /// `over`: released over this same control.
    virtual void released(const PointerEvent&, bool /*over*/) {}
    virtual void dragBegan(const PointerEvent&) {}
    virtual void dragged(const PointerEvent&) {}
    virtual void dragEnded(const PointerEvent&) {}
    /// Once a frame in step 1, after the frame's events were routed. `dt` is unscaled.
    virtual void tick(const Input&, float /*dt*/) {}

private:
    friend class UiSystem;

    bool tryPress(const PointerEvent& e);
    bool tryBeginDrag(const PointerEvent& e);
    void dragTo(const PointerEvent& e);
    void finishDrag(const PointerEvent& e);
    void finishPress(const PointerEvent& e, bool over);
    void releaseHeld();

    int finger_ = kNoFinger;
    bool pressed_ = false;
    bool dragging_ = false;
    PointerEvent last_;
};

}  // namespace engine
