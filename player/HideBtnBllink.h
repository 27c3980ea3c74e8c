#pragma once
#include "engine/core/Component.h"

namespace engine {
class SceneObject;
}

/// A hide button lesson's volume that only looks: it finds the HUD at start; the player's body
/// or camera walking in changes nothing.
class HideBtnBllink : public engine::Component {
public:
    void start() override;

    /// The HUD's object found at start, or null.
    engine::SceneObject* hud() const { return hud_; }

private:
    engine::SceneObject* hud_ = nullptr;
};
