#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/WorldSystem.h"
#include "engine/ui/Input.h"
#include "engine/ui/PointerEvent.h"

namespace engine {

class Canvas;
class HorizontalLayoutGroup;
class LookArea;
class UiControl;

/// The UI of a world, stepped first in every frame. In step 1 it:
///  1. hands the events fed to Input since the last frame over to this frame's state;
///  2. lays out every enabled layout group;
///  3. applies the events in the order fed and routes each press, drag and release:
///     a press goes to the UI first (the topmost raycast target under the pointer, in draw
///     order: canvases by sort order, then later siblings and children on top; the press goes
///     to the nearest control at or above it, and a target without a control just blocks);
///     then to a look area whose rectangle contains it; otherwise it is a world tap;
///     a key going down or up presses or releases the buttons bound to it (Button::key);
///  4. ticks every enabled control (joystick and look area axes, scroll view inertia and
///     value-changed events);
///  5. when the world has physics, casts the frame's world tap as a ray from the main camera
///     and sends onTap to the components of the object hit (each started first if need be).
/// In step 7 (render) it lays out the layout groups again so the frame drawn reflects this
/// frame's changes. Screen positions are pixels with the origin at the bottom-left, y up.
class UiSystem : public WorldSystem {
public:
    explicit UiSystem(World& world);

    Input& input() { return input_; }
    const Input& input() const { return input_; }

    /// The screen in pixels; the front end sets it when the window changes. Headless default:
    /// the reference 1280 x 720.
    void setScreenSize(Vec2 pixels) { screen_ = pixels; }
    Vec2 screenSize() const { return screen_; }

    /// The screen position of this frame's press that nothing in the UI took, once. In a world
    /// with physics the UI casts it itself (step 5 above); a tap not taken by the end of the
    /// frame is dropped; with several in one frame the last one wins.
    std::optional<Vec2> takeWorldTap();
    const std::optional<Vec2>& pendingWorldTap() const { return worldTap_; }

    /// The object of the topmost raycast target under a screen point, or null.
    SceneObject* raycast(Vec2 screen) const;
    /// The control a press at this point would go to (look areas included), or null.
    UiControl* controlAt(Vec2 screen) const;
    /// The enabled look area that turns the view (the first one enabled), or null. It is found
    /// again only after a control is enabled, disabled or destroyed, so asking every frame costs
    /// nothing.
    LookArea* lookArea() const;
    /// Lays out every enabled layout group now.
    void layout();

    /// Registration; components call these from onEnable and onDisable.
    void addCanvas(Canvas& c);
    void removeCanvas(Canvas& c);
    void addControl(UiControl& c);
    void removeControl(UiControl& c);
    void addLayoutGroup(HorizontalLayoutGroup& g);
    void removeLayoutGroup(HorizontalLayoutGroup& g);
    /// Drops every press that refers to the control (it keeps its finger claimed until lifted).
    void forget(UiControl& c);

    void beginFrame(float unscaledDt) override;
    void render() override;
    void componentDestroyed(Component& c) override;

private:
    /// How far (pixels) a pointer moves before a press becomes a drag of a scroll view.
    static constexpr float kDragThreshold = 10;
    static constexpr int kMaxPresses = Input::kMaxTouches + 1;
    struct Press {
        bool used = false;
        int finger = 0;
        UiControl* press = nullptr;
        UiControl* drag = nullptr;
        /// A dragging control above the pressed one that takes over past the threshold.
        UiControl* dragCandidate = nullptr;
        Vec2 pressPosition{0};
        Vec2 position{0};
    };

    void route(const Input::Event& e);
    /// Presses (or releases) the buttons bound to `key` as a finger on their centres.
    void keyButtons(Key key, bool down);
    void routeWorldTap();
    void pointerPressed(int finger, Vec2 position);
    void pointerMoved(int finger, Vec2 position);
    void pointerReleased(int finger, Vec2 position, bool cancelled);
    Press* findPress(int finger);
    SceneObject* hitIn(SceneObject& o, Vec2 screen) const;
    UiControl* lookAreaAt(Vec2 screen) const;
    void sortCanvases();
    template <class T>
    static void removeFrom(std::vector<T*>& list, T* item, bool iterating);
    template <class T>
    static void compact(std::vector<T*>& list);

    Input input_;
    Vec2 screen_{1280, 720};
    std::optional<Vec2> worldTap_;
    std::array<Press, kMaxPresses> presses_{};
    std::vector<Canvas*> canvases_;
    std::vector<UiControl*> controls_;
    std::vector<HorizontalLayoutGroup*> layoutGroups_;
    // The look area as last found; stale after the controls change.
    mutable LookArea* lookArea_ = nullptr;
    mutable bool lookAreaStale_ = true;
    bool ticking_ = false;
    bool layingOut_ = false;
};

}  // namespace engine
