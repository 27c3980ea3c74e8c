#pragma once
#include "engine/core/Component.h"
#include "engine/data/Description.h"

/// Switches off the scroll view on `Object` when this component is enabled.
class DisableScrollRect : public engine::Component {
public:
    engine::SceneObject* Object = nullptr;

    void onEnable() override;

    static void describe(engine::Description<DisableScrollRect>& d);
};
