/*
 * Shakes a book with two delayed calls that schedule each other: StartShivering turns sound and
 * animator on, StopShiver turns them off, and so on. The camera's collider entering the trigger
 * begins the chain, and Effect passes over to EnableObjectAnimator and switches this object off.
 */
#include "world/BookShiver.h"

#include "core/Constant.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "world/EnableObjectAnimator.h"

namespace {
constexpr float kShake = 0.8f;
constexpr float kPause = 2.5f;
}  // namespace

void BookShiver::onTriggerEnter(engine::Collider& other) {
    if (other.object().compareTag(Constant::TAG::PLAYER_CAM)) StartShivering();
}

void BookShiver::shake(bool on) {
    // Without a Book the timers still run, but nothing shakes.
    if (!Book) return;
    if (auto* source = Book->getComponent<engine::AudioSource>())
        on ? source->play() : source->stop();
    if (auto* animator = Book->getComponent<engine::Animator>()) animator->setEnabled(on);
}

void BookShiver::StartShivering() {
    shake(true);
    // The string matches an op name in describe, so rename both together.
    invoke("StopShiver", kShake);
}

void BookShiver::StopShiver() {
    shake(false);
    invoke("StartShivering", kPause);
}

void BookShiver::Effect() {
    if (engine::SceneObject* cam = world().findWithTag(Constant::TAG::PLAYER_CAM))
        if (auto* book = cam->getComponent<EnableObjectAnimator>()) book->EnableBook();
    object().setActive(false);
}

void BookShiver::describe(engine::Description<BookShiver>& d) {
    d.field("Book", &BookShiver::Book)
        .op("StartShivering", &BookShiver::StartShivering)
        .op("StopShiver", &BookShiver::StopShiver)
        .op("Effect", &BookShiver::Effect);
}
