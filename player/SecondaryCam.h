#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Description.h"

namespace engine {
class Camera;
class Image;
class Sprite;
}  // namespace engine

/// The second camera's window in the top-left corner of the screen, and the level countdown.
/// The button beside the window toggles it between small and large; each frame the size moves
/// a growing fraction `t` of the way left (t rises by half the frame time), so the change
/// starts slowly, speeds up and ends exactly on the other size. A press during a change
/// reverses it from where it is. The countdown, when `levelTime` is above 0 as the window is
/// enabled, takes one from it every second down to 0. The button is shown while the window is,
/// and its anchors ride on the window's lower-right corner, so that the grown window does not
/// cover it.
class SecondaryCam : public engine::Component {
public:
    /// Viewport rectangles (x, y, width, height) in screen fractions.
    static constexpr engine::Vec4 kSmall{0, 0.7f, 0.3f, 0.3f};
    static constexpr engine::Vec4 kLarge{0, 0.5f, 0.5f, 0.5f};
    static constexpr float kSpeed = 0.5f;
    static constexpr float kDone = 0.01f;

    engine::Camera* Cam = nullptr;
    engine::Image* expand = nullptr;
    std::shared_ptr<const engine::Sprite> max;
    std::shared_ptr<const engine::Sprite> min;
    bool isExpanded = false;
    float StartY = kSmall.y;
    float Width = kSmall.z;
    float Height = kSmall.w;
    float t = 0;
    bool continueLoop = false;
    int levelTime = 0;

    void onEnable() override;
    void onDisable() override;

    /// The toggle button's action.
    void resize();
    void setLevelTimer(int plevelTime) { levelTime = plevelTime; }

    static void describe(engine::Description<SecondaryCam>& d);

private:
    engine::Routine change(engine::Vec4 target, const char* line);
    engine::Routine countdown();
    /// Anchors the button's rectangle, when it has one, to the window's lower-right corner.
    void placeButton();

    std::shared_ptr<bool> expandLife_;
};
