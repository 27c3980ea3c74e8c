/*
 * Shows hints one after another and draws the eye to each change. ShowHint stores a list and hands
 * over to UpdateHint, which shows the entry at Constant::HintCount, starts the blink and advances
 * the counter. The counter is shared and is not reset here, so it must be back at 0 before a new
 * list can begin with its first hint.
 */
#include "player/HintManager.h"

#include <cmath>

#include "core/Constant.h"
#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {
constexpr float kShakeSeconds = 0.5f;
constexpr float kShakeUnits = 30;
constexpr float kShakesPerSecond = 10;
// 24 steps of 0.09 s make a blink of 2.16 s.
constexpr int kBlinkSteps = 24;
constexpr float kBlinkStepSeconds = 0.09f;
constexpr float kPi = 3.14159265358979f;
}  // namespace

void HintManager::start() {
    // The custom list stands in until ShowHint supplies another.
    if (shouldAssignHintsManually) HintArr = customisedHints;
}

void HintManager::onDisable() {
    // The name must match the one UpdateHint gives to startRoutine.
    stopRoutine("ChangeHint");
}

void HintManager::ShowHint(std::vector<std::string> hints) {
    if (Hintbar && !Hintbar->activeSelf()) Hintbar->setActive(true);
    HintArr = std::move(hints);
    UpdateHint();
}

void HintManager::UpdateHint() {
    if (!object().activeSelf()) object().setActive(true);
    // The first hint of a level slides in quietly; later ones draw the eye.
    if (Constant::HintCount > 0) shakeHintbar();
    // An inactive parent can still keep this object off; the text then changes without a blink.
    if (object().activeInHierarchy()) startRoutine(ChangeHint(), "ChangeHint");
    // With three hints, counts 0 to 2 pick an entry and count 3 gives the closing message.
    const bool inRange =
        Constant::HintCount >= 0 && Constant::HintCount < static_cast<int>(HintArr.size());
    shownHint = inRange ? HintArr[static_cast<size_t>(Constant::HintCount)] : "Good Job!";
    if (HintText) HintText->setText(shownHint);
    // Advanced last, because the shake test and the lookup above need the old value.
    Constant::HintCount = Constant::HintCount + 1;
}

void HintManager::PlayDialogue(const std::shared_ptr<const engine::AudioClip>& /*clip*/) {}

void HintManager::AnimatorOFF() {
    if (!onIcon) return;
    if (auto* animator = onIcon->getComponent<engine::Animator>()) animator->setEnabled(false);
}

engine::Routine HintManager::ChangeHint() {
    for (int i = 0; i < kBlinkSteps; ++i) {
        // Odd steps are lit, so the last one, 23, leaves the text yellow.
        const bool lit = i % 2 == 1;
        if (offIcon) offIcon->setActive(!lit);
        if (HintText) HintText->setColor(lit ? engine::Color::yellow() : engine::Color::white());
        if (onIcon) onIcon->setActive(lit);
        co_await wait(kBlinkStepSeconds);
    }
    if (offIcon) offIcon->setActive(false);
    if (onIcon) onIcon->setActive(true);
}

void HintManager::shakeHintbar() {
    if (!Hintbar) return;
    auto* rect = Hintbar->getComponent<engine::RectTransform>();
    if (!rect) {
        engine::Tween::shakePosition(Hintbar->transform(), kShakeSeconds, {0, kShakeUnits, 0});
        return;
    }
    // A UI bar is placed by its anchored position, so the shake moves that. The bar sits at the
    // top of the screen, so it bounces down and never up past the edge. A shake that starts
    // while one runs replaces it and keeps the bar's resting place.
    if (!barShake_.active()) barRest_ = rect->anchoredPosition;
    const engine::Vec2 rest = barRest_;
    barShake_ = engine::Tween::to(
                    *rect, "hintbar.shake", [] { return 0.0f; },
                    [rect, rest](float p) {
                        // 10 shakes a second for 0.5 s give 5 sine waves, which the absolute value
                        // turns into 10 downward bounces. At p = 0.05 the wave peaks at 1 and the
                        // bar sits 30 * 0.95 = 28.5 units below rest.
                        const float wave = std::sin(2 * kPi * kShakesPerSecond * kShakeSeconds * p);
                        rect->setAnchoredPosition(
                            rest - engine::Vec2(0, kShakeUnits * (1 - p) * std::abs(wave)));
                    },
                    1.0f, kShakeSeconds)
                    .ease(engine::Ease::Linear)
                    .onComplete([rect, rest] { rect->setAnchoredPosition(rest); });
}

void HintManager::describe(engine::Description<HintManager>& d) {
    d.field("HintText", &HintManager::HintText)
        .field("Hintbar", &HintManager::Hintbar)
        .field("onIcon", &HintManager::onIcon)
        .field("offIcon", &HintManager::offIcon)
        .field("shouldAssignHintsManually", &HintManager::shouldAssignHintsManually)
        .field("customisedHints", &HintManager::customisedHints)
        .field("HintArr", &HintManager::HintArr)
        .op("UpdateHint", &HintManager::UpdateHint)
        .op("AnimatorOFF", &HintManager::AnimatorOFF)
        .routine("ChangeHint", &HintManager::ChangeHint);
}
