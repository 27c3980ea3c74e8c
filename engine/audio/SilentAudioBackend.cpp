/*
 * Keeps time for voices without making sound. play takes a free slot or adds one and returns an id
 * built from the slot's index and generation; advance moves the active playheads and releases
 * voices that reach their end. release changes the generation, so find rejects the id of an
 * earlier voice in a reused slot.
 */
#include "engine/audio/SilentAudioBackend.h"

#include <cmath>

namespace engine {

namespace {
// The index fills the low 16 bits of an id and the generation sits above: slot 3 at generation 2
// gives 2 * 65536 + 3 = 131075.
constexpr uint32_t kIndexBits = 16;
constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;
constexpr size_t kReservedVoices = 64;
}  // namespace

SilentAudioBackend::SilentAudioBackend() {
    slots_.reserve(kReservedVoices);
    free_.reserve(kReservedVoices);
    started_.reserve(kHistory);
}

VoiceId SilentAudioBackend::play(const std::shared_ptr<const AudioClip>& clip, const Voice& voice) {
    if (!clip) return 0;
    uint32_t index = 0;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        if (slots_.size() > kIndexMask) return 0;  // 65535 voices at once: refuse, never wrap
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    // Taken only after emplace_back, which may move the slots.
    Slot& s = slots_[index];
    s.clip = clip;
    s.voice = voice;
    s.playhead = 0;
    s.length = clip->length();
    s.active = true;
    ++playing_;
    const VoiceId id = (static_cast<uint32_t>(s.generation) << kIndexBits) | index;

    // Drops the oldest 128 of 256 together, so the shift is paid once in 128 starts, not at each.
    if (started_.size() == kHistory)
        started_.erase(started_.begin(), started_.begin() + kHistory / 2);
    started_.push_back({clip, voice, id});
    ++startedCount_;
    // An empty clip has nothing to play: it ends at once.
    if (s.length <= 0) release(index);
    return id;
}

const SilentAudioBackend::Slot* SilentAudioBackend::find(VoiceId id) const {
    const uint32_t index = id & kIndexMask;
    if (id == 0 || index >= slots_.size()) return nullptr;
    const Slot& s = slots_[index];
    return s.active && s.generation == (id >> kIndexBits) ? &s : nullptr;
}

// Only for an active slot: a second release would list the index twice in free_ and count playing_
// down too far.
void SilentAudioBackend::release(uint32_t index) {
    Slot& s = slots_[index];
    s.active = false;
    s.clip.reset();
    // Generation 0 would make id 0 possible for slot 0.
    s.generation = static_cast<uint16_t>(s.generation == 0xFFFF ? 1 : s.generation + 1);
    free_.push_back(index);
    --playing_;
}

void SilentAudioBackend::update(VoiceId id, const Voice& voice) {
    if (Slot* s = find(id)) s->voice = voice;
}

void SilentAudioBackend::stop(VoiceId id) {
    if (find(id)) release(id & kIndexMask);
}

void SilentAudioBackend::stopAll() {
    for (uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].active) release(i);
}

bool SilentAudioBackend::isPlaying(VoiceId id) const {
    return find(id) != nullptr;
}

const AudioBackend::Voice* SilentAudioBackend::voice(VoiceId id) const {
    const Slot* s = find(id);
    return s ? &s->voice : nullptr;
}

double SilentAudioBackend::playhead(VoiceId id) const {
    const Slot* s = find(id);
    return s ? s->playhead : -1;
}

void SilentAudioBackend::advance(float realSeconds) {
    if (realSeconds <= 0) return;
    for (uint32_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        if (!s.active) continue;
        s.playhead += static_cast<double>(realSeconds) * std::max(0.0f, s.voice.pitch);
        if (s.playhead < s.length) continue;
        // The length is above 0 here, since play releases empty clips at once. A playhead of 4.5
        // in a 2 second loop goes on at 0.5.
        if (s.voice.loop)
            s.playhead = std::fmod(s.playhead, s.length);
        else
            release(i);
    }
}

}  // namespace engine
