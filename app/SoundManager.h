#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/Description.h"
#include "engine/data/EnumNames.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

/// Plays the game's short sound effects on request, by name of effect, on one effects source:
/// a new effect replaces the one playing. Its object survives scene loads, so the first manager
/// serves the menu and every gameplay scene after it; callers find it by type once.
class SoundManager : public engine::Component {
public:
    using Clip = std::shared_ptr<const engine::AudioClip>;

    enum class SoundEfect : int {
        CLICK = 0,
        FOOTSTEP = 1,
        DOOR_OPEN = 2,
        SCREAM = 3,
        OPEN_DOOR = 4,
        CLOSE_DOOR = 5,
        HIDE = 6,
        UNHIDE = 7,
        GRAVE_SOUND = 8,
    };

    engine::AudioSource* efxSource = nullptr;
    engine::AudioSource* FootStepSound = nullptr;
    float lowPitchRange = 0.95f;
    float highPitchRange = 1.05f;
    Clip buttonClick;
    /// Configured but played by no operation.
    Clip FOOTSTEP;
    Clip SCREAM;
    Clip DOOR_OPEN;
    Clip OPEN_DOOR;
    Clip CLOSE_DOOR;
    Clip HIDE;
    Clip UNHIDE;
    Clip GRAVESOUND;

    void awake() override;

    /// FOOTSTEP plays the footstep source itself; every other effect plays its clip on
    /// efxSource. A value outside the enumeration plays nothing.
    void PlaySound(SoundEfect sound);
    /// Puts `clip` on efxSource and plays it.
    void PlaySingle(const Clip& clip);
    /// Plays that source as it is.
    void PlaySingle(engine::AudioSource* clip);
    void PlayFootstep();
    /// One of `clips` at random, at a random pitch within the range; the pitch stays on
    /// efxSource for later effects.
    void RandomizeSfx(const std::vector<Clip>& clips);

    static void describe(engine::Description<SoundManager>& d);
};

template <>
struct engine::EnumNames<SoundManager::SoundEfect> {
    using E = SoundManager::SoundEfect;
    static constexpr const char* typeName = "SoundEfect";
    static constexpr EnumEntry<E> entries[] = {
        {E::CLICK, "CLICK"},   {E::FOOTSTEP, "FOOTSTEP"},   {E::DOOR_OPEN, "DOOR_OPEN"},
        {E::SCREAM, "SCREAM"}, {E::OPEN_DOOR, "OPEN_DOOR"}, {E::CLOSE_DOOR, "CLOSE_DOOR"},
        {E::HIDE, "HIDE"},     {E::UNHIDE, "UNHIDE"},       {E::GRAVE_SOUND, "GRAVE_SOUND"},
    };
};
