#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/data/Description.h"

namespace engine {
class Button;
class Collider;
}  // namespace engine
class GameManager;
class HUD;
class HintManager;
class SoundManager;

/// Something in the house the player picks up with the interaction button: while the player's
/// camera (tagged "PlayerCam") is inside this object's trigger volume the button shows and a tap
/// runs onInteraction, which lifts `mObject`, hides it with a click, files a key, logs the
/// collect event, advances the hint and, where so configured, wins the level. The variants
/// override the virtual trio below, in this order.
///
/// Level templates cannot name the gameplay scene's objects, so an interactable of a level
/// leaves `interactionBtn` empty and takes the HUD's button when it starts.
class Interactable : public engine::Component {
public:
    int32_t ObjectID = 0;
    bool showLevelComplete = false;
    bool ShouldUpdateHint = false;
    bool IsKey = false;
    /// The object's own collider: off when the object is lifted (collect) or at once (place).
    engine::Collider* objCol = nullptr;
    /// The on-screen button, an object carrying an engine Button; empty: the HUD's.
    engine::SceneObject* interactionBtn = nullptr;
    /// Collect: lifted and hidden. Place: the prank object switched on.
    engine::SceneObject* mObject = nullptr;
    /// Marker here, off after the interaction; may be empty.
    engine::SceneObject* CurrentParticle = nullptr;
    /// Marker at the next target, on after the interaction; may be empty.
    engine::SceneObject* targetParticle = nullptr;
    float mObjectInteractionTime = 0;
    float disableCurrentParticleTime = 0;
    float EnableTargetParticleTime = 0;
    float levelCompleteTime = 0;
    bool ShouldLogEvent = true;

    // Found when the component starts.
    HUD* mHud = nullptr;
    HintManager* mHint = nullptr;
    GameManager* gameManager = nullptr;
    SoundManager* soundObject = nullptr;

    void start() override;

    /// What a tap on the bound button does: collect.
    virtual void onInteraction();
    /// A "PlayerCam" collider entering shows the button and binds the most-derived
    /// onInteraction to its clicks; any other collider is ignored.
    void onTriggerEnter(engine::Collider& other) override;
    /// A "PlayerCam" collider leaving hides the button and unbinds.
    void onTriggerExit(engine::Collider& other) override;

    /// The collect routine: waits `delay` seconds, switches objCol off, lifts `collectObj` by
    /// 0.5 over 0.5 s, then hides it with a click.
    engine::Routine CollectObject(engine::SceneObject* collectObj, float delay);
    void DisableCurrentParticle();
    void EnableTargetParticleSystem();

    static void describe(engine::Description<Interactable>& d);

protected:
    /// The Button on `interactionBtn`, if any.
    engine::Button* button() const;
    void bindButton();
    void unbindButton();
    /// "Level<N>:Tool<id>:<what>" for the running level.
    static std::string toolEvent(int32_t id, const char* what);

private:
    engine::SceneObject* playerCam_ = nullptr;
    /// Every second collect interaction logs; this says the last one did.
    bool Islogged_ = false;
};
