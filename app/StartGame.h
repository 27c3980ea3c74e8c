#pragma once
#include "engine/core/Component.h"
#include "engine/data/Description.h"

/// The menu scene's Play button until the full menu exists: the normal episode, at the stored
/// level, by loading the gameplay scene.
class StartGame : public engine::Component {
public:
    void OnPlayPressed();

    static void describe(engine::Description<StartGame>& d);
};
