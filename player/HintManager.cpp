#include "player/HintManager.h"

#include <algorithm>

#include "core/Constant.h"
#include "engine/core/SceneObject.h"

void HintManager::start() {
    if (shouldAssignHintsManually) HintArr = customisedHints;
}

void HintManager::ShowHint(std::vector<std::string> hints) {
    if (Hintbar && !Hintbar->activeSelf()) Hintbar->setActive(true);
    HintArr = std::move(hints);
    UpdateHint();
}

void HintManager::UpdateHint() {
    if (!object().activeSelf()) object().setActive(true);
    const size_t index = static_cast<size_t>(std::max(0, Constant::HintCount));
    shownHint = index < HintArr.size() ? HintArr[index] : "Good Job!";
    Constant::HintCount = Constant::HintCount + 1;
}

void HintManager::describe(engine::Description<HintManager>& d) {
    d.field("Hintbar", &HintManager::Hintbar)
        .field("shouldAssignHintsManually", &HintManager::shouldAssignHintsManually)
        .field("customisedHints", &HintManager::customisedHints)
        .op("UpdateHint", &HintManager::UpdateHint);
}
