/*
 * Turns a requested effect into playback on one of two audio sources. PlaySound maps the
 * enumerator to a member, and that member's type selects the PlaySingle overload: a clip is first
 * put on efxSource, while a source is played directly. Clip effects and RandomizeSfx share
 * efxSource, so the clip and pitch set by one call are still there for the next. A request whose
 * source pointer is null is dropped silently.
 */
#include "app/SoundManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

void SoundManager::awake() {
    // Set even when the object has a parent; the check below only logs a warning.
    object().setSurvivesLoad(true);
    if (object().parent())
        world().log().warning("SoundManager on '" + object().path() +
                              "': only a root object survives scene loads");
}

void SoundManager::PlaySound(SoundEfect sound) {
    switch (sound) {
        case SoundEfect::CLICK:
            PlaySingle(buttonClick);
            break;
        case SoundEfect::FOOTSTEP:
            // FootStepSound is a source pointer, so this call picks the overload that leaves
            // efxSource alone.
            PlaySingle(FootStepSound);
            break;
        case SoundEfect::DOOR_OPEN:
            // SoundEfect is a scoped enum, so the bare DOOR_OPEN here is the clip member, not the
            // enumerator.
            PlaySingle(DOOR_OPEN);
            break;
        case SoundEfect::SCREAM:
            PlaySingle(SCREAM);
            break;
        case SoundEfect::OPEN_DOOR:
            PlaySingle(OPEN_DOOR);
            break;
        case SoundEfect::CLOSE_DOOR:
            PlaySingle(CLOSE_DOOR);
            break;
        case SoundEfect::HIDE:
            PlaySingle(HIDE);
            break;
        case SoundEfect::UNHIDE:
            PlaySingle(UNHIDE);
            break;
        case SoundEfect::GRAVE_SOUND:
            PlaySingle(GRAVESOUND);
            break;
    }
}

void SoundManager::PlaySingle(const Clip& clip) {
    if (!efxSource) return;
    efxSource->setClip(clip);
    efxSource->play();
}

void SoundManager::PlaySingle(engine::AudioSource* clip) {
    if (clip) clip->play();
}

void SoundManager::PlayFootstep() {
    PlaySingle(FootStepSound);
}

void SoundManager::RandomizeSfx(const std::vector<Clip>& clips) {
    // The empty check comes first because no valid index exists for an empty list.
    if (clips.empty() || !efxSource) return;
    engine::Random& random = world().random();
    const int index = random.range(0, static_cast<int>(clips.size()));
    // With the default range, the pitch falls between 0.95 and 1.05.
    const float pitch = random.range(lowPitchRange, highPitchRange);
    efxSource->setPitch(pitch);
    efxSource->setClip(clips[static_cast<size_t>(index)]);
    efxSource->play();
}

void SoundManager::describe(engine::Description<SoundManager>& d) {
    d.field("efxSource", &SoundManager::efxSource)
        .field("FootStepSound", &SoundManager::FootStepSound)
        .field("lowPitchRange", &SoundManager::lowPitchRange)
        .field("highPitchRange", &SoundManager::highPitchRange)
        .field("buttonClick", &SoundManager::buttonClick)
        .field("FOOTSTEP", &SoundManager::FOOTSTEP)
        .field("SCREAM", &SoundManager::SCREAM)
        .field("DOOR_OPEN", &SoundManager::DOOR_OPEN)
        .field("OPEN_DOOR", &SoundManager::OPEN_DOOR)
        .field("CLOSE_DOOR", &SoundManager::CLOSE_DOOR)
        .field("HIDE", &SoundManager::HIDE)
        .field("UNHIDE", &SoundManager::UNHIDE)
        .field("GRAVESOUND", &SoundManager::GRAVESOUND)
        .op("PlaySound", &SoundManager::PlaySound)
        .op("PlayFootstep", &SoundManager::PlayFootstep);
}
