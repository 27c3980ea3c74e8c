#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/data/Description.h"

namespace engine {
class AudioSource;
class Material;
}  // namespace engine

/// The neighbour's animation events: his prank reactions and his attack call these operations
/// by name at their exact frames, each making one small change to the props of the scene (shown
/// or hidden, passed to the other hand, dropped), his skin, the time scale or the HUD. It sits
/// on the object that receives his body's animation events. A prop a level does not have is
/// left unset and its events change nothing.
class NeighborAnimationEvents : public engine::Component {
public:
    engine::SceneObject* giftBoxLifted = nullptr;
    /// Its first child is the closed lid.
    engine::SceneObject* giftBoxToOpen = nullptr;
    engine::SceneObject* giftBoxCap = nullptr;
    engine::SceneObject* Glove = nullptr;
    engine::SceneObject* matchBox = nullptr;
    /// Its first child is the flame.
    engine::SceneObject* matchStick = nullptr;
    engine::SceneObject* crabR = nullptr;
    engine::SceneObject* crabL = nullptr;
    engine::SceneObject* powder = nullptr;
    engine::SceneObject* plant = nullptr;
    engine::AudioSource* FallDialogue = nullptr;
    std::shared_ptr<const engine::Material> SleepTextureMat;
    std::shared_ptr<const engine::Material> AwakeTextureMat;
    std::shared_ptr<const engine::Material> rashesTextureMat;
    /// The mesh whose material the skin events switch.
    engine::SceneObject* NeighborMat = nullptr;
    /// Carries the shot's audio source.
    engine::SceneObject* GunR = nullptr;
    engine::SceneObject* GunL = nullptr;
    engine::SceneObject* BlackFace = nullptr;
    /// Carries the audio source of his line after the shot.
    engine::SceneObject* ShootD = nullptr;
    engine::SceneObject* Shampo = nullptr;
    engine::SceneObject* Stars = nullptr;
    engine::SceneObject* LPurpleDye = nullptr;
    engine::SceneObject* RPurpleDye = nullptr;

    void EnableGiftBox();
    void EnableGiftBox2();
    void OpenGiftBoxCap();
    void EnableGlove();
    void HideAll();
    void EnablePunchParticles();
    void StartSloMo(float value);
    void EndSloMo(float value);
    void EnableMatchBoxAndStick();
    void ThrowMatchStick();
    /// Drops the match from his hand with a push (delayed call "Throw").
    void Throw();
    void HideMatchBox();
    void MoveSkateBoard();
    void ChangeTextureToSleep();
    void ChangeTextureToAwake();
    void ChangedTextureToRashes();
    void ShiftGunInOtherHand();
    void ChangeFaceAfterShoot();
    void LevelEnd();
    void EnablePlant();
    void UnParentPlant();
    void EnableCrabR();
    void EnableCrabL();
    void EnablePowder();
    void DisablePowder();
    void ShowShampoo();
    /// Puts time back to normal and has the HUD shake the view under the hit overlay.
    void ShowHit();
    void ShowStars();
    void PickDye();
    void DropDye();
    void SwitchDyeToOtherHand();

    static void describe(engine::Description<NeighborAnimationEvents>& d);

private:
    void setSkin(const std::shared_ptr<const engine::Material>& material);
    void drop(engine::SceneObject& prop, engine::Vec3 impulse);
};
