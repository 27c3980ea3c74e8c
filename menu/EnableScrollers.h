#pragma once
#include "engine/core/Component.h"
#include "engine/data/Description.h"

/// Activates `Scrollers` when this component is enabled.
class EnableScrollers : public engine::Component {
public:
    engine::SceneObject* Scrollers = nullptr;

    void onEnable() override;

    static void describe(engine::Description<EnableScrollers>& d);
};
