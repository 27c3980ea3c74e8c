#pragma once
#include "engine/core/Component.h"
#include "engine/data/Description.h"

namespace engine {
class AudioSource;
}
class AlertComponent;

/// Shared body of the neighbour's one-time sound cues: every `interval` seconds, once the
/// neighbour has spotted the player, it checks whether the player is within `distance` of this
/// object in a clear line, and then plays its sound once for the rest of the scene.
class PlayerSoundCue : public engine::Component {
public:
    float distance;
    float interval = 0.2f;
    engine::SceneObject* target = nullptr;
    AlertComponent* alert = nullptr;
    /// Set when the cue has played; never cleared.
    bool foundPlayer = false;

    void start() override;

    /// The fields every cue has, for the describe of each.
    template <class T>
    static void describeCue(engine::Description<T>& d) {
        d.field("distance", &PlayerSoundCue::distance)
            .field("interval", &PlayerSoundCue::interval)
            .field("foundPlayer", &PlayerSoundCue::foundPlayer)
            .routine("CheckForPlayer", &PlayerSoundCue::CheckForPlayer);
    }

protected:
    explicit PlayerSoundCue(float range) : distance(range) {}
    virtual engine::AudioSource* cueSound() const = 0;

private:
    engine::Routine CheckForPlayer();
    bool playerInSight();
};
