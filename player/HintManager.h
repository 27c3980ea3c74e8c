#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/Description.h"

/// Shows the level's hints one after the other in the hint bar.
class HintManager : public engine::Component {
public:
    engine::SceneObject* Hintbar = nullptr;
    bool shouldAssignHintsManually = false;
    std::vector<std::string> customisedHints;
    std::vector<std::string> HintArr;
    /// The text the hint bar shows now.
    std::string shownHint;

    void start() override;
    void ShowHint(std::vector<std::string> hints);
    void UpdateHint();

    static void describe(engine::Description<HintManager>& d);
};
