/*
 * Opens the lid in one step or two: without a crowbar OpenCover runs at once, and with one the
 * crowbar's animation plays first and OpenCover follows by a delayed call.
 */
#include "world/OpenChest.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"

namespace {
constexpr float kLeverSeconds = 1.5f;
constexpr float kLidSeconds = 1;
const engine::Vec3 kLidOpen{-50, 0, 0};
}  // namespace

void OpenChest::OpenChestCover() {
    if (!Crowbar) {
        OpenCover();
        return;
    }
    // A tool that is still active has not been collected, so the tap is ignored. An unset
    // KeyToChest counts as collected.
    if (KeyToChest && KeyToChest->activeSelf()) return;
    Crowbar->setActive(true);
    if (auto* animator = Crowbar->getComponent<engine::Animator>()) animator->setEnabled(true);
    invoke("OpenCover", kLeverSeconds);
}

void OpenChest::OpenCover() {
    if (Crowbar) Crowbar->setActive(false);
    // The angle is local, so the lid opens the same way whichever way the chest faces.
    if (cover) engine::Tween::rotate(cover->transform(), kLidOpen, kLidSeconds).local();
    if (Key) Key->setActive(true);
}

void OpenChest::describe(engine::Description<OpenChest>& d) {
    d.field("Key", &OpenChest::Key)
        .field("cover", &OpenChest::cover)
        .field("Crowbar", &OpenChest::Crowbar)
        .field("KeyToChest", &OpenChest::KeyToChest)
        .op("OpenChestCover", &OpenChest::OpenChestCover)
        .op("OpenCover", &OpenChest::OpenCover);
}
