#pragma once
#include "engine/core/Component.h"
#include "engine/data/Description.h"

/// Keeps the level-complete popup out of the way while its own object is up: hidden when the
/// component is enabled, shown again when it is disabled.
class HideLevelComplete : public engine::Component {
public:
    engine::SceneObject* LevelCompletePopUp = nullptr;

    void onEnable() override;
    void onDisable() override;

    static void describe(engine::Description<HideLevelComplete>& d);
};
