#pragma once
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Component.h"
#include "engine/data/Description.h"

namespace engine {

class AudioSystem;

/// Plays one clip at a time from its object's position, plus any number of one-shots. Sound
/// runs in real time whatever the time scale. Disabling the source or deactivating its object
/// stops everything it plays; with playOnEnable it starts its clip each time it becomes enabled.
class AudioSource : public Component {
public:
    static void describe(Description<AudioSource>& d);

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    /// A source holds one clip: a new clip stops the one playing (play() starts the new one).
    void setClip(std::shared_ptr<const AudioClip> clip);
    float volume() const { return volume_; }
    /// Clamped to 0..1; a playing clip changes at once.
    void setVolume(float volume);
    float pitch() const { return pitch_; }
    /// Playback speed, 0 or more; 2 plays twice as fast and ends in half the time.
    void setPitch(float pitch);
    bool loop() const { return loop_; }
    void setLoop(bool loop);
    float spatialBlend() const { return spatialBlend_; }
    /// 0 flat (2D) to 1 fully positional (3D), clamped.
    void setSpatialBlend(float blend);
    bool playOnEnable() const { return playOnEnable_; }
    void setPlayOnEnable(bool play) { playOnEnable_ = play; }

    /// Plays the clip from its start (restarting it if it plays). Ignored, with a warning, while
    /// the source is not active and enabled or has no clip.
    void play();
    /// Stops the clip and this source's one-shots.
    void stop();
    /// True while the clip plays (one-shots do not count).
    bool isPlaying() const;
    /// Plays `clip` once on top of whatever plays, at this source's settings and position
    /// (scaled by `volumeScale`); it does not replace the source's clip.
    void playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1);
    /// The backend voice of the clip, 0 when none was started.
    VoiceId voiceId() const { return voiceId_; }
    /// Music is scaled by the system's music volume, everything else by its effects volume.
    bool music() const { return music_; }
    void setMusic(bool music);

private:
    friend class AudioSystem;
    void check(ReadContext& ctx);
    /// Settings with this frame's world position.
    AudioBackend::Voice currentVoice() const;
    void pushSettings();
    bool canPlay(const char* what) const;

    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1;
    float pitch_ = 1;
    float spatialBlend_ = 0;
    bool loop_ = false;
    bool playOnEnable_ = false;
    bool music_ = false;
    AudioSystem* system_ = nullptr;
    VoiceId voiceId_ = 0;
    uint32_t sentVersion_ = 0;
};

}  // namespace engine
