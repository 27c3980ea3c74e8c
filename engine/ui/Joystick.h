#pragma once
#include <string_view>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiControl.h"

namespace engine {

/// The on-screen movement stick. While a finger holds it, the axes come from the finger's
/// offset from the centre of the joystick's rectangle, relative to `radius` (canvas units):
/// the offset is clamped to the radius, a length inside the dead zone (a fraction of the
/// radius) reads 0, and beyond it the length is rescaled so the axes run smoothly from 0 at
/// the dead zone's edge to 1 at the radius, keeping the direction. "Horizontal" is +x (right),
/// "Vertical" +y (up), each in -1..1.
///
/// While no finger holds it and `useKeyboard` is on, WASD and the arrow keys drive it (full
/// deflection, diagonals normalised). Releasing it, or disabling or deactivating it while held,
/// puts the axes back to 0 at once. The optional handle (anchored at the joystick's centre) gets
/// the clamped offset as its anchored position, to show the stick.
class Joystick : public UiControl {
public:
    float radius = 100;
    float deadZone = 0.1f;
    bool useKeyboard = true;
    WeakRef<RectTransform> handle;

    Vec2 value() const { return value_; }
    float horizontal() const { return value_.x; }
    float vertical() const { return value_.y; }
    /// "Horizontal" or "Vertical"; other names read 0.
    float axis(std::string_view name) const;
    /// The axes for an offset from the centre (canvas units): the rule described above.
    static Vec2 axesFor(Vec2 offset, float radius, float deadZone);

    void onDisable() override;
    static void describe(Description<Joystick>& d);

protected:
    DragMode dragMode() const override { return DragMode::Immediate; }
    void dragBegan(const PointerEvent& e) override { follow(e.position); }
    void dragged(const PointerEvent& e) override { follow(e.position); }
    void dragEnded(const PointerEvent& e) override;
    void tick(const Input& input, float dt) override;

private:
    void follow(Vec2 screen);
    void show(Vec2 offset);

    Vec2 value_{0};
};

}  // namespace engine
