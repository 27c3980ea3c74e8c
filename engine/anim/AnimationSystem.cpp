/*
 * Advances the registered animators in list order. Each animator stores its own index in slot_, so
 * removal just nulls that entry, and advance closes the holes before its loop starts, never during
 * it.
 */
#include "engine/anim/AnimationSystem.h"

#include "engine/anim/Animator.h"

namespace engine {

void AnimationSystem::add(Animator& animator) {
    if (animator.slot_ >= 0) return;
    animator.slot_ = static_cast<int32_t>(animators_.size());
    animators_.push_back(&animator);
}

void AnimationSystem::remove(Animator& animator) {
    if (animator.slot_ < 0) return;
    animators_[static_cast<size_t>(animator.slot_)] = nullptr;
    animator.slot_ = -1;
    ++holes_;
}

void AnimationSystem::componentDestroyed(Component& c) {
    if (auto* a = dynamic_cast<Animator*>(&c)) remove(*a);
}

// Keeps the order and rewrites slot_ with each move: A, null, B becomes A, B, with B going from
// slot 2 to slot 1.
void AnimationSystem::compact() {
    size_t out = 0;
    for (Animator* a : animators_)
        if (a) {
            a->slot_ = static_cast<int32_t>(out);
            animators_[out++] = a;
        }
    animators_.resize(out);
    holes_ = 0;
}

void AnimationSystem::advance(float scaledDt) {
    if (scaledDt <= 0) return;
    if (holes_) compact();
    // Indexing up to the count at the start: events may enable animators, which appends.
    const size_t count = animators_.size();
    for (size_t i = 0; i < count; ++i) {
        Animator* a = animators_[i];
        if (a && a->isActiveAndEnabled()) a->advance(scaledDt);
    }
}

}  // namespace engine
