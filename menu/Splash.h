#pragma once
#include "engine/core/Component.h"
#include "engine/data/Description.h"

/// The first scene's one component: erases the stored progress when asked (`deletePref`), then
/// loads the menu at once (at the end of its first frame, so the splash is what shows while the
/// menu is built).
class Splash : public engine::Component {
public:
    bool deletePref = false;

    void start() override;

    static void describe(engine::Description<Splash>& d);
};
