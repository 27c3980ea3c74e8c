#pragma once
#include "engine/core/Component.h"

namespace engine {

/// The ears of the scene, usually on the main camera. The first enabled listener is the one
/// the audio system uses; its pose reaches the backend at the end of every frame.
class AudioListener : public Component {
public:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
