#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/WorldSystem.h"

namespace engine {

class AudioSource;
class AudioListener;

/// The world's sound: it owns the link to the audio backend (silent unless the frontend plugs
/// a device in), advances it by the real frame time at the start of every frame, and at render
/// time sends the listener pose and the positions of moving sources. Main thread only.
class AudioSystem : public WorldSystem {
public:
    explicit AudioSystem(World& world);
    ~AudioSystem() override;
    void beginFrame(float unscaledDt) override;
    void render() override;
    void componentDestroyed(Component& c) override;

    /// Not owned; it must outlive this system or be replaced first. Null restores the silent
    /// backend. Everything playing on the old backend is stopped.
    void setBackend(AudioBackend* backend);
    AudioBackend& backend() const { return *backend_; }
    /// The built-in backend (the active one unless another was plugged in).
    SilentAudioBackend& silentBackend() { return silent_; }

    /// Plays `clip` once, fully positional, at a world position; nothing owns it, it ends with
    /// the clip. Returns its voice (0 when there is no clip).
    VoiceId playClipAtPoint(const std::shared_ptr<const AudioClip>& clip, const Vec3& position,
                            float volume = 1);
    void setMasterVolume(float volume);
    float masterVolume() const { return masterVolume_; }
    /// The music and effects volumes (0..1) scale the sources of their group, playing ones at
    /// once; sounds played at a point are effects.
    void setGroupVolumes(float music, float effects);
    float groupVolume(bool music) const { return music ? musicVolume_ : effectsVolume_; }
    /// Told of every clip that starts, by a source or at a point, with its voice (subtitles).
    using StartListener = std::function<void(const AudioClip&, VoiceId)>;
    /// Returns an id for removeStartListener.
    uint32_t addStartListener(StartListener fn);
    void removeStartListener(uint32_t id);

    /// The listener in use: the first enabled one, or null.
    AudioListener* listener() const { return listeners_.empty() ? nullptr : listeners_.front(); }

private:
    friend class AudioSource;
    friend class AudioListener;
    struct OneShot {
        VoiceId id;
        AudioSource* owner;
    };
    void addSource(AudioSource& s);
    void removeSource(AudioSource& s);
    void addListener(AudioListener& l);
    void removeListener(AudioListener& l);
    VoiceId playOneShot(AudioSource* owner, const std::shared_ptr<const AudioClip>& clip,
                        const AudioBackend::Voice& voice);
    void stopOneShots(const AudioSource& owner);
    void started(const AudioClip& clip, VoiceId id);

    SilentAudioBackend silent_;
    AudioBackend* backend_ = &silent_;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
    std::vector<OneShot> oneShots_;
    float masterVolume_ = 1;
    std::vector<std::pair<uint32_t, StartListener>> startListeners_;
    uint32_t nextListener_ = 1;
    float musicVolume_ = 1;
    float effectsVolume_ = 1;
};

}  // namespace engine
