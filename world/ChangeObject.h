#pragma once
#include "engine/core/Component.h"
#include "engine/data/Description.h"

/// A cutscene cut: switched on, it swaps one object for another and shows the intermediate
/// camera for a moment and a half.
class ChangeObject : public engine::Component {
public:
    engine::SceneObject* ObjectToDisable = nullptr;
    engine::SceneObject* ObjectToEnable = nullptr;
    engine::SceneObject* MidCam = nullptr;

    void onEnable() override;
    void DisableCam();

    static void describe(engine::Description<ChangeObject>& d);
};
