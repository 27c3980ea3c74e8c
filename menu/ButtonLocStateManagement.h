#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/data/Description.h"

namespace engine {
class Sprite;
}

/// A level button's look, by the level locking index: won levels below it, the newest unlocked
/// level at it, locked levels above it.
class ButtonLocStateManagement : public engine::Component {
public:
    std::shared_ptr<const engine::Sprite> lockSprite;
    std::shared_ptr<const engine::Sprite> UnlockSprite;
    std::shared_ptr<const engine::Sprite> SelectedSprite;
    /// The level number of the button.
    int index = 1;

    void onEnable() override;

    static void describe(engine::Description<ButtonLocStateManagement>& d);
};
