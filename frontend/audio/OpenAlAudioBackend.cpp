/*
 * Plays engine voices on a fixed pool of OpenAL sources and hands out ids that go stale once a
 * slot is given up. Either opener creates a device and context, then shares one setup step that
 * fills the pool; until that succeeds, play returns 0. A played clip passes through the buffer
 * cache to the first free slot, and later calls find that slot again through its id. Stopping a
 * voice, or noticing that it ran out, raises the slot's generation, so an old id cannot touch the
 * slot's next sound.
 */
#include "frontend/audio/OpenAlAudioBackend.h"

#include <AL/alext.h>

#include <algorithm>
#include <cstdlib>

namespace {

// OpenAL is right-handed with -z forward; the engine is left-handed with +z forward.
engine::Vec3 toAl(const engine::Vec3& v) {
    return {v.x, v.y, -v.z};
}

}  // namespace

OpenAlAudioBackend::OpenAlAudioBackend() {
    slots_.resize(kVoices);
}

OpenAlAudioBackend::~OpenAlAudioBackend() {
    close();
}

// Teardown order matters: OpenAL refuses to delete a buffer still attached to a source, a context
// must not be current when destroyed, and a device closes only after its contexts are gone.
// Handles are cleared on the way, so a second call does nothing.
void OpenAlAudioBackend::close() {
    if (context_) {
        for (Slot& s : slots_)
            if (s.source) {
                alSourceStop(s.source);
                alDeleteSources(1, &s.source);
                s = Slot{};
            }
        for (auto& [clip, buffer] : buffers_)
            alDeleteBuffers(1, &buffer.id);
        buffers_.clear();
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        context_ = nullptr;
    }
    if (device_) alcCloseDevice(device_);
    device_ = nullptr;
}

bool OpenAlAudioBackend::open(std::string& error) {
    // Before the first ALC call: without a sound card the default (ALSA) fails and never falls
    // back; PulseAudio then the null driver gives sound on desktops and silence elsewhere.
    setenv("ALSOFT_DRIVERS", "pulse,null", 0);
    device_ = alcOpenDevice(nullptr);
    if (!device_) {
        error = "no OpenAL device";
        return false;
    }
    context_ = alcCreateContext(device_, nullptr);
    return setUp(error);
}

bool OpenAlAudioBackend::openLoopback(int sampleRate, std::string& error) {
    setenv("ALSOFT_DRIVERS", "pulse,null", 0);
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        error = "OpenAL has no loopback devices";
        return false;
    }
    // Extension functions are looked up at run time, and a missing one ends in the same error as a
    // device that fails to open.
    auto openLoopbackDevice = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    device_ = openLoopbackDevice ? openLoopbackDevice(nullptr) : nullptr;
    if (!device_) {
        error = "cannot open an OpenAL loopback device";
        return false;
    }
    // Key and value pairs, ended by a 0. HRTF is switched off so that its filtering does not alter
    // the mixed samples.
    const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                            ALC_STEREO_SOFT,
                            ALC_FORMAT_TYPE_SOFT,
                            ALC_SHORT_SOFT,
                            ALC_FREQUENCY,
                            sampleRate,
                            ALC_HRTF_SOFT,
                            ALC_FALSE,
                            0};
    context_ = alcCreateContext(device_, attrs);
    loopback_ = true;
    return setUp(error);
}

// Also handles a context that could not be created, so the openers pass it on unchecked. Each
// failure closes whatever was already made.
bool OpenAlAudioBackend::setUp(std::string& error) {
    if (!context_ || !alcMakeContextCurrent(context_)) {
        error = "cannot create an OpenAL context";
        close();
        return false;
    }
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    for (Slot& s : slots_) {
        alGenSources(1, &s.source);
        if (alGetError() != AL_NO_ERROR) {
            error = "cannot create OpenAL sources";
            close();
            return false;
        }
        // With the clamped inverse model and a rolloff of 1, gain is full up to 1.5 units, 1.5 / 3
        // = 0.5 at 3 units, and stays at 1.5 / 40 = 0.0375 beyond 40.
        alSourcef(s.source, AL_REFERENCE_DISTANCE, 1.5f);
        alSourcef(s.source, AL_MAX_DISTANCE, 40.0f);
    }
    buffers_.reserve(64);
    return true;
}

// The caller's array needs room for 2 * frames samples; without a loopback device it is left
// untouched.
void OpenAlAudioBackend::renderLoopback(int16_t* interleaved, int frames) {
    if (!loopback_ || !device_) return;
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(device_, "alcRenderSamplesSOFT"));
    if (render) render(device_, interleaved, frames);
}

OpenAlAudioBackend::Slot* OpenAlAudioBackend::find(engine::VoiceId id) {
    return const_cast<Slot*>(static_cast<const OpenAlAudioBackend*>(this)->find(id));
}

const OpenAlAudioBackend::Slot* OpenAlAudioBackend::find(engine::VoiceId id) const {
    // The low 16 bits hold the slot index plus one, the high 16 the generation: 0x00030005 is slot
    // 4, generation 3. Low bits of 0 wrap to a huge index, which the range check rejects.
    const uint32_t index = (id & 0xFFFF) - 1;
    if (id == 0 || index >= slots_.size()) return nullptr;
    const Slot& s = slots_[index];
    return s.active && s.generation == (id >> 16) ? &s : nullptr;
}

bool OpenAlAudioBackend::sourcePlaying(ALuint source) const {
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_INITIAL;
}

ALuint OpenAlAudioBackend::bufferFor(const std::shared_ptr<const engine::AudioClip>& clip) {
    auto it = buffers_.find(clip.get());
    if (it != buffers_.end()) return it->second.id;
    Buffer b;
    // The map is keyed by raw address, so the entry shares ownership of the clip: its address
    // cannot be reused by another clip while the buffer is cached.
    b.clip = clip;
    alGenBuffers(1, &b.id);
    const auto& samples = clip->samples();
    alBufferData(b.id, clip->channels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16,
                 samples.data(), static_cast<ALsizei>(samples.size() * sizeof(int16_t)),
                 clip->sampleRate());
    buffers_.emplace(clip.get(), b);
    return b.id;
}

void OpenAlAudioBackend::apply(Slot& s, const Voice& v) {
    alSourcef(s.source, AL_GAIN, std::max(0.0f, v.volume));
    // OpenAL refuses a pitch of 0; a tiny one is as good as stopped time.
    alSourcef(s.source, AL_PITCH, std::max(v.pitch, 0.001f));
    alSourcei(s.source, AL_LOOPING, v.loop ? AL_TRUE : AL_FALSE);
    // Uses the choice play made for the slot, so an update moves a positional voice but does not
    // turn a flat one positional. Flat voices sit on the listener with no rolloff.
    if (s.positional) {
        const engine::Vec3 p = toAl(v.position);
        alSourcei(s.source, AL_SOURCE_RELATIVE, AL_FALSE);
        alSource3f(s.source, AL_POSITION, p.x, p.y, p.z);
        alSourcef(s.source, AL_ROLLOFF_FACTOR, 1.0f);
    } else {
        alSourcei(s.source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(s.source, AL_POSITION, 0, 0, 0);
        alSourcef(s.source, AL_ROLLOFF_FACTOR, 0.0f);
    }
}

engine::VoiceId OpenAlAudioBackend::play(const std::shared_ptr<const engine::AudioClip>& clip,
                                         const Voice& voice) {
    if (!context_ || !clip || clip->frames() == 0) return 0;
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        if (s.active && sourcePlaying(s.source)) continue;
        // The sound ended before advance noticed; retire the old voice here so that its id stops
        // matching.
        if (s.active) {
            s.active = false;
            s.clip.reset();
            ++s.generation;
        }
        s.positional = clip->channels() == 1 && voice.spatialBlend > 0;
        // A source must not be playing when its buffer is changed.
        alSourceStop(s.source);
        alSourcei(s.source, AL_BUFFER, static_cast<ALint>(bufferFor(clip)));
        apply(s, voice);
        alSourcePlay(s.source);
        s.active = true;
        s.clip = clip;
        // The 16-bit generation wraps from 65535 to 0; ids are given out with 1 or more.
        if (s.generation == 0) s.generation = 1;
        return (static_cast<uint32_t>(s.generation) << 16) | static_cast<uint32_t>(i + 1);
    }
    return 0;  // every voice busy: the sound is dropped
}

void OpenAlAudioBackend::update(engine::VoiceId id, const Voice& voice) {
    if (Slot* s = find(id)) apply(*s, voice);
}

void OpenAlAudioBackend::stop(engine::VoiceId id) {
    Slot* s = find(id);
    if (!s) return;
    alSourceStop(s->source);
    alSourcei(s->source, AL_BUFFER, 0);
    s->active = false;
    s->clip.reset();
    ++s->generation;
}

void OpenAlAudioBackend::stopAll() {
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].active)
            stop((static_cast<uint32_t>(slots_[i].generation) << 16) |
                 static_cast<uint32_t>(i + 1));
}

bool OpenAlAudioBackend::isPlaying(engine::VoiceId id) const {
    const Slot* s = find(id);
    return s && sourcePlaying(s->source);
}

void OpenAlAudioBackend::setListener(const engine::Vec3& position, const engine::Quat& rotation) {
    if (!context_) return;
    const engine::Vec3 p = toAl(position);
    const engine::Vec3 at = toAl(rotation * engine::kForward);
    const engine::Vec3 up = toAl(rotation * engine::kUp);
    // OpenAL expects the forward vector first, then up.
    const ALfloat orientation[6] = {at.x, at.y, at.z, up.x, up.y, up.z};
    alListener3f(AL_POSITION, p.x, p.y, p.z);
    alListenerfv(AL_ORIENTATION, orientation);
}

void OpenAlAudioBackend::setMasterVolume(float volume) {
    if (context_) alListenerf(AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
}

void OpenAlAudioBackend::advance(float) {
    // The device keeps its own time; here finished voices give their clips back.
    for (Slot& s : slots_)
        if (s.active && !sourcePlaying(s.source)) {
            s.active = false;
            s.clip.reset();
            ++s.generation;
            alSourcei(s.source, AL_BUFFER, 0);
        }
}
