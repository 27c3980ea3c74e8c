#pragma once
#include "engine/core/Component.h"
#include "engine/data/Description.h"

namespace engine {
class AudioSource;
}

/// A line of his at a spot of his route: `TimeToStart` seconds after the neighbour walks into
/// the volume, `Dialogue` plays; every pass plays it again.
class DialogueOnWayPoint : public engine::Component {
public:
    engine::AudioSource* Dialogue = nullptr;
    float TimeToStart = 0;

    void onTriggerEnter(engine::Collider& other) override;
    void PlaySound();

    static void describe(engine::Description<DialogueOnWayPoint>& d);
};
