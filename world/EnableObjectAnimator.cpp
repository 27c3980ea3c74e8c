#include "world/EnableObjectAnimator.h"

#include "core/Constant.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "player/HUD.h"

namespace {
void showJoystick(engine::World& world, bool on) {
    engine::SceneObject* o = world.findWithTag(Constant::TAG::HUD);
    HUD* hud = o ? o->getComponent<HUD>() : nullptr;
    if (hud && hud->joyStick) hud->joyStick->setActive(on);
}
}  // namespace

void EnableObjectAnimator::EnableBook() {
    if (Book) Book->setActive(true);
    showJoystick(world(), false);
    invoke("Dialogue", kDialogueDelay);
}

void EnableObjectAnimator::Dialogue() {
    if (AudioClip && Book)
        if (auto* source = Book->getComponent<engine::AudioSource>()) {
            source->setClip(AudioClip);
            source->play();
        }
    invoke("DisableBook", kBookSeconds);
}

void EnableObjectAnimator::DisableBook() {
    if (Book) Book->setActive(false);
    showJoystick(world(), true);
}

void EnableObjectAnimator::describe(engine::Description<EnableObjectAnimator>& d) {
    d.field("Book", &EnableObjectAnimator::Book);
    d.field("Torch", &EnableObjectAnimator::Torch);
    d.field("AudioClip", &EnableObjectAnimator::AudioClip);
    d.op("EnableBook", &EnableObjectAnimator::EnableBook);
    d.op("Dialogue", &EnableObjectAnimator::Dialogue);
    d.op("DisableBook", &EnableObjectAnimator::DisableBook);
}
