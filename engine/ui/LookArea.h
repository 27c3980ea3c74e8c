#pragma once
#include <string_view>

#include "engine/ui/UiControl.h"
#include "engine/ui/UiEvent.h"

namespace engine {

/// The area of the screen that turns the view while a finger drags on it. It takes presses
/// inside its rectangle that no raycast target took (it needs no graphic; with one it is hit
/// like any control). Events: fingerTouched when a finger comes down on it, fingerLifted when
/// that finger is lifted or the area is disabled or deactivated while touched.
///
/// Axes: each frame, the finger's movement since the previous frame (canvas units) divided by
/// the frame's unscaled time gives a speed; the axes are that speed over `fullAxisSpeed`,
/// clamped to -1..1 ("Horizontal" +x right, "Vertical" +y up). A finger at rest, or no finger,
/// reads 0. A turn of axis x rate x dt therefore follows the finger's path whatever the frame
/// rate.
class LookArea : public UiControl {
public:
    float fullAxisSpeed = 3000;

    UiEvent<>& fingerTouched() { return touched_; }
    UiEvent<>& fingerLifted() { return lifted_; }
    bool fingerDown() const { return held(); }
    Vec2 value() const { return value_; }
    float horizontal() const { return value_.x; }
    float vertical() const { return value_.y; }
    float axis(std::string_view name) const;

    static void describe(Description<LookArea>& d);

protected:
    DragMode dragMode() const override { return DragMode::Immediate; }
    bool takesUnclaimedPresses() const override { return true; }
    void pressed(const PointerEvent& e) override;
    void released(const PointerEvent& e, bool over) override;
    void dragged(const PointerEvent& e) override;
    void tick(const Input& input, float dt) override;

private:
    UiEvent<> touched_;
    UiEvent<> lifted_;
    Vec2 moved_{0};
    Vec2 value_{0};
};

}  // namespace engine
