#pragma once
#include "engine/core/Component.h"
#include "engine/data/Description.h"

namespace engine {
class AudioSource;
}

/// Wins the level `time` seconds after the neighbour walks into the volume, typically at the
/// end of his reaction to a prank, with an optional line of his on the way. Every entry
/// schedules both calls again; the line is heard once and the HUD ignores a second win.
class LevelEnd : public engine::Component {
public:
    /// Deactivated as soon as the neighbour enters; may be empty.
    engine::SceneObject* objectToHide = nullptr;
    float time = 15;
    /// May be empty.
    engine::AudioSource* dialogue = nullptr;
    float Dialogue_Delay = 0;

    void onTriggerEnter(engine::Collider& other) override;
    void PlayDialogue();
    /// Asks the HUD (the object tagged "HUD") for the win.
    void Finish();

    static void describe(engine::Description<LevelEnd>& d);

private:
    bool once = false;
};
