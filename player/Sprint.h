#pragma once
#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/data/Description.h"

namespace engine {
class Animator;
class Image;
}  // namespace engine

class Controller3DExample;

/// The sprint button and its stamina bar (the bar's fill amount is the stamina). Held down
/// (onDown/onUp, bound to the button's press and release) it makes the player run straight
/// ahead at speed 9 while the bar lasts. Every physics step starts a FillBar: 0.2 s later it
/// drains the bar by 0.007 if the player is sprinting then, else refills it by 0.005; an empty
/// bar ends the forced run. A timed sprint (PlayerSprint) freezes the bar while it runs.
class Sprint : public engine::Component {
public:
    static constexpr float kDrain = 0.007f;
    static constexpr float kRefill = 0.005f;
    static constexpr float kFillDelay = 0.2f;

    Controller3DExample* controller = nullptr;
    engine::Image* eneryFiller = nullptr;
    engine::Animator* cameraController = nullptr;
    bool isSprintTutorial = false;
    float waitTime = 5;
    float runningSpeed = 10;
    float walkingSpeed = 3;
    bool onSprint = false;

    void start() override;
    void fixedUpdate() override;

    void onDown();
    void onUp();
    void PlayerSprint();

    /// FillBars started and not yet applied.
    size_t pendingFills() const { return count_; }

    static void describe(engine::Description<Sprint>& d);

private:
    // One FillBar: due once the scaled time reaches `due`, in a frame after the one it began in.
    struct Fill {
        double due;
        uint64_t frame;
    };
    static constexpr size_t kMaxFills = 128;

    engine::Routine FillBar();
    void applyDueFills();
    void applyFill();

    // The pending FillBars live in this ring and one routine applies them as they fall due,
    // which times them exactly like a routine per step without a new routine every step.
    std::array<Fill, kMaxFills> fills_{};
    size_t head_ = 0;
    size_t count_ = 0;
    engine::RoutineHandle filling_;
};
