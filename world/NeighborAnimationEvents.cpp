/*
 * Turns named animation events into small scene changes: props shown or hidden, materials swapped,
 * bodies dropped, time scaled, the HUD called. The helpers show, showFirstChild and playOn skip a
 * null object, which spares the event methods a test of their own. No hand-over state is stored
 * here: the methods that pass a gun or the dye across read the props' active flags to choose the
 * side. ThrowMatchStick and ChangeFaceAfterShoot finish later, through delayed calls to Throw and
 * LevelEnd.
 */
#include "world/NeighborAnimationEvents.h"

#include "core/Constant.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "player/HUD.h"

namespace {
constexpr float kThrowDelay = 0.2f;
constexpr float kLevelEndDelay = 4;
// Pushes the match 3 down and 6 along negative z when Throw hands it to drop.
const engine::Vec3 kThrowImpulse{0, -3, -6};

void show(engine::SceneObject* o, bool on) {
    if (o) o->setActive(on);
}

// The child count is tested first, so an object without children is left alone and child(0) is not
// read out of range.
void showFirstChild(engine::SceneObject* o, bool on) {
    if (o && o->childCount() > 0) o->child(0).setActive(on);
}

void playOn(engine::SceneObject* o) {
    if (o)
        if (auto* source = o->getComponent<engine::AudioSource>()) source->play();
}

// Searches on every call and stores nothing, so this component needs no start() to prepare it.
HUD* taggedHud(engine::World& world) {
    engine::SceneObject* o = world.findWithTag(Constant::TAG::HUD);
    return o ? o->getComponent<HUD>() : nullptr;
}
}  // namespace

// The lifted box and the box to open stand in for each other: this event shows the first, and
// EnableGiftBox2 swaps them.
void NeighborAnimationEvents::EnableGiftBox() {
    show(giftBoxLifted, true);
    show(giftBoxToOpen, false);
}

void NeighborAnimationEvents::EnableGiftBox2() {
    show(giftBoxLifted, false);
    show(giftBoxToOpen, true);
}

// The lid on the box goes as the separate cap appears, so the two are not seen together. No method
// here shows that lid again.
void NeighborAnimationEvents::OpenGiftBoxCap() {
    showFirstChild(giftBoxToOpen, false);
    show(giftBoxCap, true);
}

void NeighborAnimationEvents::EnableGlove() {
    show(Glove, true);
}

// Covers the gift and glove props only; matches, guns, crabs, plant and dye keep their state.
void NeighborAnimationEvents::HideAll() {
    for (engine::SceneObject* o : {Glove, giftBoxCap, giftBoxLifted, giftBoxToOpen})
        show(o, false);
}

// The punch's particles are part of the glove's own object; the event only needs a receiver.
void NeighborAnimationEvents::EnablePunchParticles() {}

// The scale comes from the event itself. EndSloMo works the same way and remembers no earlier
// scale, so its event has to pass the normal value, 1.
void NeighborAnimationEvents::StartSloMo(float value) {
    world().time().setTimeScale(value);
}

void NeighborAnimationEvents::EndSloMo(float value) {
    world().time().setTimeScale(value);
}

void NeighborAnimationEvents::EnableMatchBoxAndStick() {
    show(matchBox, true);
    show(matchStick, true);
}

// The flame shows now and the stick leaves the hand 0.2 s later. A child is seen only under an
// active parent, so EnableMatchBoxAndStick has to come first.
void NeighborAnimationEvents::ThrowMatchStick() {
    showFirstChild(matchStick, true);
    invoke("Throw", kThrowDelay);
}

void NeighborAnimationEvents::Throw() {
    if (matchStick) drop(*matchStick, kThrowImpulse);
}

// The pointer still names the stick after the throw, so this hides it wherever it has landed.
void NeighborAnimationEvents::HideMatchBox() {
    show(matchBox, false);
    show(matchStick, false);
}

// The board is found by tag and set going by enabling its animator. The dialogue does not depend
// on it and plays even if no board is found.
void NeighborAnimationEvents::MoveSkateBoard() {
    if (engine::SceneObject* skate = world().findWithTag("SkateFall"))
        if (auto* animator = skate->getComponent<engine::Animator>()) animator->setEnabled(true);
    if (FallDialogue) FallDialogue->play();
}

// Shared by the three skin events. The last one called wins, since the earlier material is not
// remembered.
void NeighborAnimationEvents::setSkin(const std::shared_ptr<const engine::Material>& material) {
    if (NeighborMat)
        if (auto* mesh = NeighborMat->getComponent<engine::MeshRenderer>())
            mesh->setMaterial(material);
}

void NeighborAnimationEvents::ChangeTextureToSleep() {
    setSkin(SleepTextureMat);
}

void NeighborAnimationEvents::ChangeTextureToAwake() {
    setSkin(AwakeTextureMat);
}

void NeighborAnimationEvents::ChangedTextureToRashes() {
    setSkin(rashesTextureMat);
}

// The right hand is tested first: with GunR active one call leaves only GunL showing, and the next
// call brings GunR back. With neither active nothing changes, unlike the dye's switch below.
void NeighborAnimationEvents::ShiftGunInOtherHand() {
    if (GunR && GunR->activeSelf()) {
        GunR->setActive(false);
        show(GunL, true);
    } else if (GunL && GunL->activeSelf()) {
        GunL->setActive(false);
        show(GunR, true);
    }
}

// The shot, the blackened face and his line start together; the win follows 4 s later, which is
// the time they have to be seen and heard.
void NeighborAnimationEvents::ChangeFaceAfterShoot() {
    playOn(GunR);
    show(BlackFace, true);
    playOn(ShootD);
    invoke("LevelEnd", kLevelEndDelay);
}

void NeighborAnimationEvents::LevelEnd() {
    if (HUD* hud = taggedHud(world())) hud->ShowLevelWin();
}

void NeighborAnimationEvents::EnablePlant() {
    show(plant, true);
}

// A zero impulse tells drop to release the plant without a push.
void NeighborAnimationEvents::UnParentPlant() {
    if (plant) drop(*plant, engine::Vec3(0));
}

// Turns a held prop into a loose body. An existing RigidBody is reused, so dropping the same prop
// twice does not add a second one.
void NeighborAnimationEvents::drop(engine::SceneObject& prop, engine::Vec3 impulse) {
    auto* body = prop.getComponent<engine::RigidBody>();
    if (!body) body = &prop.addComponent<engine::RigidBody>();
    // Leaving the parent comes before the push, so the prop no longer follows the hand when the
    // impulse acts.
    prop.setParent(nullptr, true);
    if (impulse != engine::Vec3(0)) body->addImpulse(impulse);
}

// The event names the side instead of toggling it, so a repeated event leaves the same crab
// showing.
void NeighborAnimationEvents::EnableCrabR() {
    show(crabR, true);
    show(crabL, false);
}

void NeighborAnimationEvents::EnableCrabL() {
    show(crabL, true);
    show(crabR, false);
}

void NeighborAnimationEvents::EnablePowder() {
    show(powder, true);
}

void NeighborAnimationEvents::DisablePowder() {
    show(powder, false);
}

void NeighborAnimationEvents::ShowShampoo() {
    show(Shampo, true);
}

// Sets the scale itself, so a slow motion begun by StartSloMo ends here even if EndSloMo has not
// been called.
void NeighborAnimationEvents::ShowHit() {
    world().time().setTimeScale(1);
    // The first HUD of the scene, whatever its tag.
    if (HUD* hud = world().findObjectOfType<HUD>()) hud->ShowHitOverlay();
}

void NeighborAnimationEvents::ShowStars() {
    show(Stars, true);
}

// Moves the dye from the scene to the left hand by switching two copies. Only the first child of
// the tagged object is hidden; the tagged object itself is not switched, and DropDye looks it up
// again.
void NeighborAnimationEvents::PickDye() {
    if (engine::SceneObject* dye = world().findWithTag("Dye")) showFirstChild(dye, false);
    show(LPurpleDye, true);
}

// Reverses PickDye and expects the dye to be back in the left hand, since RPurpleDye is not
// touched.
void NeighborAnimationEvents::DropDye() {
    if (engine::SceneObject* dye = world().findWithTag("Dye")) showFirstChild(dye, true);
    show(LPurpleDye, false);
}

// Only the left hand is tested. Left active gives right, and anything else gives left, so a call
// with both hidden shows the left one.
void NeighborAnimationEvents::SwitchDyeToOtherHand() {
    if (LPurpleDye && LPurpleDye->activeSelf()) {
        show(RPurpleDye, true);
        LPurpleDye->setActive(false);
    } else {
        show(RPurpleDye, false);
        show(LPurpleDye, true);
    }
}

// Events and delayed calls reach the methods by these strings, "Throw" and "LevelEnd" among them;
// changing one breaks whatever still uses the old name.
void NeighborAnimationEvents::describe(engine::Description<NeighborAnimationEvents>& d) {
    using N = NeighborAnimationEvents;
    d.field("giftBoxLifted", &N::giftBoxLifted)
        .field("giftBoxToOpen", &N::giftBoxToOpen)
        .field("giftBoxCap", &N::giftBoxCap)
        .field("Glove", &N::Glove)
        .field("matchBox", &N::matchBox)
        .field("matchStick", &N::matchStick)
        .field("crabR", &N::crabR)
        .field("crabL", &N::crabL)
        .field("powder", &N::powder)
        .field("plant", &N::plant)
        .field("FallDialogue", &N::FallDialogue)
        .field("SleepTextureMat", &N::SleepTextureMat)
        .field("AwakeTextureMat", &N::AwakeTextureMat)
        .field("rashesTextureMat", &N::rashesTextureMat)
        .field("NeighborMat", &N::NeighborMat)
        .field("GunR", &N::GunR)
        .field("GunL", &N::GunL)
        .field("BlackFace", &N::BlackFace)
        .field("ShootD", &N::ShootD)
        .field("Shampo", &N::Shampo)
        .field("Stars", &N::Stars)
        .field("LPurpleDye", &N::LPurpleDye)
        .field("RPurpleDye", &N::RPurpleDye)
        .op("EnableGiftBox", &N::EnableGiftBox)
        .op("EnableGiftBox2", &N::EnableGiftBox2)
        .op("OpenGiftBoxCap", &N::OpenGiftBoxCap)
        .op("EnableGlove", &N::EnableGlove)
        .op("HideAll", &N::HideAll)
        .op("EnablePunchParticles", &N::EnablePunchParticles)
        .op("StartSloMo", &N::StartSloMo)
        .op("EndSloMo", &N::EndSloMo)
        .op("EnableMatchBoxAndStick", &N::EnableMatchBoxAndStick)
        .op("ThrowMatchStick", &N::ThrowMatchStick)
        .op("Throw", &N::Throw)
        .op("HideMatchBox", &N::HideMatchBox)
        .op("MoveSkateBoard", &N::MoveSkateBoard)
        .op("ChangeTextureToSleep", &N::ChangeTextureToSleep)
        .op("ChangeTextureToAwake", &N::ChangeTextureToAwake)
        .op("ChangedTextureToRashes", &N::ChangedTextureToRashes)
        .op("ShiftGunInOtherHand", &N::ShiftGunInOtherHand)
        .op("ChangeFaceAfterShoot", &N::ChangeFaceAfterShoot)
        .op("LevelEnd", &N::LevelEnd)
        .op("EnablePlant", &N::EnablePlant)
        .op("UnParentPlant", &N::UnParentPlant)
        .op("EnableCrabR", &N::EnableCrabR)
        .op("EnableCrabL", &N::EnableCrabL)
        .op("EnablePowder", &N::EnablePowder)
        .op("DisablePowder", &N::DisablePowder)
        .op("ShowShampoo", &N::ShowShampoo)
        .op("ShowHit", &N::ShowHit)
        .op("ShowStars", &N::ShowStars)
        .op("PickDye", &N::PickDye)
        .op("DropDye", &N::DropDye)
        .op("SwitchDyeToOtherHand", &N::SwitchDyeToOtherHand);
}
