/*
 * Links the world's audio components to one AudioBackend. Each frame beginFrame runs the backend's
 * clock and drops ended one-shots, and render sends the listener pose and the positions that
 * changed. One-shots of a source and sounds at a point both go through playOneShot, which records
 * the voice and tells the start listeners. Voice ids belong to the backend that gave them, so
 * setBackend forgets them all.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"

namespace engine {

namespace {
constexpr size_t kReserved = 64;

// Keeps the order of the rest, which matters for listeners_, whose front is the one in use. An
// item not in the list is left alone.
template <class T>
void eraseOne(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}
}  // namespace

AudioSystem::AudioSystem(World& world) : WorldSystem(world) {
    sources_.reserve(kReserved);
    oneShots_.reserve(kReserved);
    listeners_.reserve(4);
}

AudioSystem::~AudioSystem() {
    // A plugged-in device outlives the world; leave nothing of ours sounding on it.
    if (backend_ != &silent_) backend_->stopAll();
}

void AudioSystem::beginFrame(float unscaledDt) {
    backend_->advance(unscaledDt);
    // Forget one-shots that ended, in place.
    size_t out = 0;
    for (const OneShot& o : oneShots_)
        if (backend_->isPlaying(o.id)) oneShots_[out++] = o;
    oneShots_.resize(out);
}

void AudioSystem::render() {
    if (AudioListener* l = listener()) {
        const Transform& t = l->transform();
        backend_->setListener(t.position(), t.rotation());
    }
    // Positional sources follow their objects; flat ones have no position to send.
    for (AudioSource* s : sources_) {
        if (!s->voiceId_ || s->spatialBlend_ <= 0) continue;
        // The version last sent is remembered, so a source whose transform has not changed costs a
        // comparison and no backend call.
        const uint32_t version = s->transform().version();
        if (version == s->sentVersion_) continue;
        s->sentVersion_ = version;
        backend_->update(s->voiceId_, s->currentVoice());
    }
}

void AudioSystem::componentDestroyed(Component& c) {
    if (auto* s = dynamic_cast<AudioSource*>(&c)) {
        eraseOne(sources_, s);
        // The voice plays on without an owner. Clearing the pointer keeps a later source at the
        // same address from matching it in stopOneShots.
        for (OneShot& o : oneShots_)
            if (o.owner == s) o.owner = nullptr;
    } else if (auto* l = dynamic_cast<AudioListener*>(&c)) {
        eraseOne(listeners_, l);
    }
}

void AudioSystem::setBackend(AudioBackend* backend) {
    AudioBackend* next = backend ? backend : &silent_;
    if (next == backend_) return;
    backend_->stopAll();
    backend_ = next;
    // Voice ids of the old backend mean nothing to the new one.
    for (AudioSource* s : sources_)
        s->voiceId_ = 0;
    oneShots_.clear();
    backend_->setMasterVolume(masterVolume_);
}

VoiceId AudioSystem::playClipAtPoint(const std::shared_ptr<const AudioClip>& clip,
                                     const Vec3& position, float volume) {
    if (!clip) return 0;
    AudioBackend::Voice v;
    // Clamped before scaling, so a volume of 2 with effects at 0.5 gives 0.5, not 1.
    v.volume = std::clamp(volume, 0.0f, 1.0f) * effectsVolume_;
    v.spatialBlend = 1;
    v.position = position;
    return playOneShot(nullptr, clip, v);
}

void AudioSystem::setMasterVolume(float volume) {
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
    backend_->setMasterVolume(masterVolume_);
}

void AudioSystem::setGroupVolumes(float music, float effects) {
    musicVolume_ = std::clamp(music, 0.0f, 1.0f);
    effectsVolume_ = std::clamp(effects, 0.0f, 1.0f);
    for (AudioSource* s : sources_)
        s->pushSettings();
}

void AudioSystem::addSource(AudioSource& s) {
    // A second entry would survive eraseOne, which takes out one, and leave a dangling pointer
    // once the source is gone.
    if (std::find(sources_.begin(), sources_.end(), &s) == sources_.end()) sources_.push_back(&s);
}

void AudioSystem::removeSource(AudioSource& s) {
    eraseOne(sources_, &s);
}

void AudioSystem::addListener(AudioListener& l) {
    if (std::find(listeners_.begin(), listeners_.end(), &l) == listeners_.end())
        listeners_.push_back(&l);
}

void AudioSystem::removeListener(AudioListener& l) {
    eraseOne(listeners_, &l);
}

VoiceId AudioSystem::playOneShot(AudioSource* owner, const std::shared_ptr<const AudioClip>& clip,
                                 const AudioBackend::Voice& voice) {
    const VoiceId id = backend_->play(clip, voice);
    // An empty clip can get an id for a voice that has already ended, as the silent backend gives;
    // it is not listed, but listeners are still told.
    if (id && backend_->isPlaying(id)) oneShots_.push_back({id, owner});
    if (id) started(*clip, id);
    return id;
}

uint32_t AudioSystem::addStartListener(StartListener fn) {
    startListeners_.emplace_back(nextListener_, std::move(fn));
    return nextListener_++;
}

void AudioSystem::removeStartListener(uint32_t id) {
    std::erase_if(startListeners_, [id](const auto& l) { return l.first == id; });
}

void AudioSystem::started(const AudioClip& clip, VoiceId id) {
    // A copy: a listener may add or remove listeners.
    const auto listeners = startListeners_;
    // A listener removed during this round is still called in it; one added waits for the next
    // start.
    for (const auto& [listenerId, fn] : listeners)
        fn(clip, id);
}

void AudioSystem::stopOneShots(const AudioSource& owner) {
    size_t out = 0;
    for (const OneShot& o : oneShots_) {
        if (o.owner == &owner)
            backend_->stop(o.id);
        else
            oneShots_[out++] = o;
    }
    oneShots_.resize(out);
}

}  // namespace engine
