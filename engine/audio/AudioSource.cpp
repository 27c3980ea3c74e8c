/*
 * Plays one main voice per source, plus one-shots that the AudioSystem starts on its behalf. awake
 * fetches the system, which the enable and disable steps rely on. voiceId_ ties the source to its
 * backend voice, 0 meaning none; setters store the value and push a full Voice to the backend
 * while that id is set. One-shots get their settings once, when they start.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

namespace engine {

void AudioSource::describe(Description<AudioSource>& d) {
    d.field("clip", &AudioSource::clip_);
    d.field("volume", &AudioSource::volume_);
    d.field("pitch", &AudioSource::pitch_);
    d.field("loop", &AudioSource::loop_);
    d.field("spatialBlend", &AudioSource::spatialBlend_);
    d.field("playOnEnable", &AudioSource::playOnEnable_);
    d.field("music", &AudioSource::music_);
    d.op("play", &AudioSource::play);
    d.op("stop", &AudioSource::stop);
    d.validate(&AudioSource::check);
}

// Loaded fields are bound straight to the members and skip the setters' clamping, so out-of-range
// values are reported here.
void AudioSource::check(ReadContext& ctx) {
    if (volume_ < 0 || volume_ > 1) ctx.error("volume must be within 0..1");
    if (pitch_ < 0) ctx.error("pitch must not be negative");
    if (spatialBlend_ < 0 || spatialBlend_ > 1) ctx.error("spatialBlend must be within 0..1");
}

void AudioSource::awake() {
    system_ = &world().system<AudioSystem>();
}

void AudioSource::onEnable() {
    system_->addSource(*this);
    if (playOnEnable_) play();
}

void AudioSource::onDisable() {
    // Ends the main voice and the one-shots while the source is still registered.
    stop();
    system_->removeSource(*this);
}

void AudioSource::setClip(std::shared_ptr<const AudioClip> clip) {
    // Setting the same clip again lets its voice play on; a different one stops the voice and
    // waits for the next play().
    if (clip == clip_) return;
    if (voiceId_) {
        system_->backend().stop(voiceId_);
        voiceId_ = 0;
    }
    clip_ = std::move(clip);
}

void AudioSource::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    pushSettings();
}

void AudioSource::setMusic(bool music) {
    music_ = music;
    pushSettings();
}

void AudioSource::setPitch(float pitch) {
    pitch_ = std::max(0.0f, pitch);
    pushSettings();
}

void AudioSource::setLoop(bool loop) {
    loop_ = loop;
    pushSettings();
}

void AudioSource::setSpatialBlend(float blend) {
    spatialBlend_ = std::clamp(blend, 0.0f, 1.0f);
    pushSettings();
}

AudioBackend::Voice AudioSource::currentVoice() const {
    AudioBackend::Voice v;
    // The source's own volume is scaled by its group's: 0.8 in a group at 0.5 sends 0.4.
    v.volume = volume_ * (system_ ? system_->groupVolume(music_) : 1.0f);
    v.pitch = pitch_;
    v.loop = loop_;
    v.spatialBlend = spatialBlend_;
    v.position = transform().position();
    return v;
}

void AudioSource::pushSettings() {
    if (voiceId_ && system_) system_->backend().update(voiceId_, currentVoice());
}

bool AudioSource::canPlay(const char* what) const {
    if (isActiveAndEnabled() && system_) return true;
    world().log().warning(std::string(what) + " ignored: the audio source on '" + object().path() +
                          "' is not active and enabled");
    return false;
}

void AudioSource::play() {
    if (!canPlay("play")) return;
    AudioBackend& backend = system_->backend();
    // Playing again restarts from the beginning instead of layering a second voice. The old voice
    // stops even when no clip is set.
    if (voiceId_) backend.stop(voiceId_);
    voiceId_ = 0;
    if (!clip_) {
        world().log().warning("play ignored: the audio source on '" + object().path() +
                              "' has no clip");
        return;
    }
    voiceId_ = backend.play(clip_, currentVoice());
    // Records the transform version that goes with the position just sent.
    sentVersion_ = transform().version();
    if (voiceId_) system_->started(*clip_, voiceId_);
}

void AudioSource::stop() {
    if (!system_) return;
    if (voiceId_) system_->backend().stop(voiceId_);
    voiceId_ = 0;
    system_->stopOneShots(*this);
}

bool AudioSource::isPlaying() const {
    // voiceId_ stays set after a sound runs out, so the backend has to be asked.
    return voiceId_ && system_ && system_->backend().isPlaying(voiceId_);
}

void AudioSource::playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!canPlay("playOneShot") || !clip) return;
    AudioBackend::Voice v = currentVoice();
    // The scale may exceed 1, but the result may not: 0.5 scaled by 3 is sent as 1.
    v.volume = std::clamp(v.volume * volumeScale, 0.0f, 1.0f);
    v.loop = false;
    system_->playOneShot(this, clip, v);
}

}  // namespace engine
