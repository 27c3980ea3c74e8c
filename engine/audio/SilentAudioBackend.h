#pragma once
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

/// A mixer with no device: it plays nothing but keeps time, so a voice stays playing for its
/// clip's length divided by its pitch (a looping voice until stopped). It also keeps a bounded
/// history of what was started, for tests and the headless bot.
class SilentAudioBackend : public AudioBackend {
public:
    struct Started {
        std::shared_ptr<const AudioClip> clip;
        Voice voice;
        VoiceId id = 0;
    };

    SilentAudioBackend();

    VoiceId play(const std::shared_ptr<const AudioClip>& clip, const Voice& voice) override;
    void update(VoiceId id, const Voice& voice) override;
    void stop(VoiceId id) override;
    void stopAll() override;
    bool isPlaying(VoiceId id) const override;
    void setListener(const Vec3& position, const Quat& rotation) override {
        listenerPosition_ = position;
        listenerRotation_ = rotation;
    }
    void setMasterVolume(float volume) override { masterVolume_ = volume; }
    void advance(float realSeconds) override;

    /// The current settings of a playing voice, or null.
    const Voice* voice(VoiceId id) const;
    /// Clip seconds played so far by a playing voice (wraps for loops), or -1.
    double playhead(VoiceId id) const;
    size_t playingVoices() const { return playing_; }
    /// The last voices started, oldest first (at most kHistory; older ones are dropped).
    const std::vector<Started>& started() const { return started_; }
    /// Every voice ever started.
    uint64_t startedCount() const { return startedCount_; }
    const Vec3& listenerPosition() const { return listenerPosition_; }
    const Quat& listenerRotation() const { return listenerRotation_; }
    float masterVolume() const { return masterVolume_; }

    static constexpr size_t kHistory = 256;

private:
    struct Slot {
        std::shared_ptr<const AudioClip> clip;
        Voice voice;
        double playhead = 0;
        double length = 0;
        uint16_t generation = 1;
        bool active = false;
    };
    const Slot* find(VoiceId id) const;
    Slot* find(VoiceId id) {
        return const_cast<Slot*>(static_cast<const SilentAudioBackend*>(this)->find(id));
    }
    void release(uint32_t index);

    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    size_t playing_ = 0;
    std::vector<Started> started_;
    uint64_t startedCount_ = 0;
    Vec3 listenerPosition_{0};
    Quat listenerRotation_{1, 0, 0, 0};
    float masterVolume_ = 1;
};

}  // namespace engine
