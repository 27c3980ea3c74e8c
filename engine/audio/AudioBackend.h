#pragma once
#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"

namespace engine {

/// Names one playing sound of a backend; 0 is no voice. A voice that ended or was stopped keeps
/// reading as not playing; its id is not handed out again soon (ids carry a generation).
using VoiceId = uint32_t;

/// The sound device as the engine sees it: voices that play clips, a listener pose and a master
/// volume. The frontend plugs a real device in; headless runs use SilentAudioBackend. Every call
/// comes from the main thread; a backend that mixes on its own thread locks inside.
class AudioBackend {
public:
    /// How one voice sounds. Positions are world space; spatialBlend 0 is flat (2D), 1 fully
    /// positional (3D).
    struct Voice {
        float volume = 1;
        float pitch = 1;
        bool loop = false;
        float spatialBlend = 0;
        Vec3 position{0};
    };

    virtual ~AudioBackend() = default;
    /// Starts `clip` from its beginning; the backend keeps the clip alive while it plays.
    virtual VoiceId play(const std::shared_ptr<const AudioClip>& clip, const Voice& voice) = 0;
    /// Changes a playing voice (volume, pitch, loop, position); ignored for ended voices.
    virtual void update(VoiceId id, const Voice& voice) = 0;
    virtual void stop(VoiceId id) = 0;
    virtual void stopAll() = 0;
    virtual bool isPlaying(VoiceId id) const = 0;
    virtual void setListener(const Vec3& position, const Quat& rotation) = 0;
    virtual void setMasterVolume(float volume) = 0;
    /// Real seconds since the previous call; the audio system calls it once a frame whatever the
    /// time scale, so sound keeps real time while the game is paused or slowed.
    virtual void advance(float realSeconds) = 0;
};

}  // namespace engine
