#pragma once
#include "engine/core/Component.h"
#include "engine/data/Description.h"

/// A volume where the rats stop: a rat (tagged "rat") running into it stops where it is and
/// its animator's "State" goes to 0.
class RatAnimController : public engine::Component {
public:
    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::Description<RatAnimController>& d);
};
