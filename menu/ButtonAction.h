#pragma once
#include "engine/core/Component.h"
#include "engine/data/Description.h"

/// On a storyboard indicator button: a click shows the page the button's name numbers.
class ButtonAction : public engine::Component {
public:
    void onEnable() override;
    void onDisable() override;
    void CallParentFunction();

    static void describe(engine::Description<ButtonAction>& d);
};
