/*
 * Runs a chain of delayed calls: EnableBook shows the book, Dialogue plays the clip 1 s later, and
 * DisableBook hides the book and restores the joystick 17 s after that, 18 s in all.
 */
#include "world/EnableObjectAnimator.h"

#include "core/Constant.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "player/HUD.h"

namespace {
constexpr float kLineDelay = 1;
// Fixed and not read from the clip; a longer line needs a larger value, as the book is switched
// off at this point.
constexpr float kLineLength = 17;

void showJoystick(engine::World& world, bool on) {
    if (engine::SceneObject* o = world.findWithTag(Constant::TAG::HUD))
        if (HUD* hud = o->getComponent<HUD>(); hud && hud->joyStick) hud->joyStick->setActive(on);
}
}  // namespace

void EnableObjectAnimator::EnableBook() {
    if (Book) Book->setActive(true);
    showJoystick(world(), false);
    invoke("Dialogue", kLineDelay);
}

void EnableObjectAnimator::Dialogue() {
    if (AudioClip && Book)
        if (auto* source = Book->getComponent<engine::AudioSource>()) {
            source->setClip(AudioClip);
            source->play();
        }
    // Scheduled even when there is no clip or book, or the joystick would stay hidden.
    invoke("DisableBook", kLineLength);
}

void EnableObjectAnimator::DisableBook() {
    if (Book) Book->setActive(false);
    showJoystick(world(), true);
}

void EnableObjectAnimator::describe(engine::Description<EnableObjectAnimator>& d) {
    using E = EnableObjectAnimator;
    d.field("Book", &E::Book)
        .field("Torch", &E::Torch)
        .field("AudioClip", &E::AudioClip)
        .op("EnableBook", &E::EnableBook)
        .op("Dialogue", &E::Dialogue)
        .op("DisableBook", &E::DisableBook);
}
