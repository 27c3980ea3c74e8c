#pragma once
#include <AL/al.h>
#include <AL/alc.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

/// The engine's sound through OpenAL Soft: a fixed pool of sources as voices, one buffer per
/// clip (kept for the backend's life), the listener on the engine's listener pose, and the
/// master volume as the listener gain. Mono clips with a spatial blend above 0 play at their
/// world position; everything else plays flat. The engine's left-handed axes (+z forward) map
/// to OpenAL's right-handed ones by negating z. Main thread only.
class OpenAlAudioBackend : public engine::AudioBackend {
public:
    static constexpr size_t kVoices = 32;

    OpenAlAudioBackend();
    OpenAlAudioBackend(const OpenAlAudioBackend&) = delete;
    OpenAlAudioBackend& operator=(const OpenAlAudioBackend&) = delete;
    ~OpenAlAudioBackend() override;

    /// Opens the default device: PulseAudio where there is one, else OpenAL Soft's silent null
    /// driver (ALSOFT_DRIVERS is set to "pulse,null" unless the environment already sets it).
    bool open(std::string& error);
    /// Opens a device that mixes into memory instead (tests), at `sampleRate`, stereo 16-bit.
    bool openLoopback(int sampleRate, std::string& error);
    /// Mixes `frames` stereo frames from a loopback device.
    void renderLoopback(int16_t* interleaved, int frames);

    engine::VoiceId play(const std::shared_ptr<const engine::AudioClip>& clip,
                         const Voice& voice) override;
    void update(engine::VoiceId id, const Voice& voice) override;
    void stop(engine::VoiceId id) override;
    void stopAll() override;
    bool isPlaying(engine::VoiceId id) const override;
    void setListener(const engine::Vec3& position, const engine::Quat& rotation) override;
    void setMasterVolume(float volume) override;
    void advance(float realSeconds) override;

private:
    struct Slot {
        ALuint source = 0;
        uint16_t generation = 1;
        bool active = false;
        bool positional = false;
        std::shared_ptr<const engine::AudioClip> clip;
    };
    struct Buffer {
        ALuint id = 0;
        std::shared_ptr<const engine::AudioClip> clip;
    };

    bool setUp(std::string& error);
    void close();
    Slot* find(engine::VoiceId id);
    const Slot* find(engine::VoiceId id) const;
    ALuint bufferFor(const std::shared_ptr<const engine::AudioClip>& clip);
    void apply(Slot& slot, const Voice& voice);
    bool sourcePlaying(ALuint source) const;

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    bool loopback_ = false;
    std::vector<Slot> slots_;
    std::unordered_map<const engine::AudioClip*, Buffer> buffers_;
};
