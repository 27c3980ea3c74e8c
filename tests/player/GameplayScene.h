#pragma once
// A small gameplay scene for the player-side tests: the player with his camera holder and
// camera, the HUD with its panels and controls, the neighbour with his vision and patrol, the
// game manager with the hide button, and the hint manager. Objects carry the scene's tags;
// fields are wired as the scene data would. Nothing starts until the first step.
#include <memory>

#include "ai/AiComponents.h"
#include "ai/AlertComponent.h"
#include "ai/WayPointMovement.h"
#include "core/Constant.h"
#include "core/LevelSpawner.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/data/Registry.h"
#include "engine/physics/SphereCollider.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "player/Controller3DExample.h"
#include "player/GameManager.h"
#include "player/HUD.h"
#include "player/HintManager.h"
#include "player/PlayerComponents.h"
#include "player/PlayerController.h"
#include "support/GameWorld.h"

namespace gameplay {

using namespace engine;

struct GameplayScene {
    // Registers the types first, so the components made below carry their descriptions
    // (delayed calls and routines by name need them).
    GameWorld world;

    SceneObject& player = tagged("Player", Constant::TAG::PLAYER);
    Controller3DExample& mover = player.addComponent<Controller3DExample>();
    AudioSource& breathing = player.createChild("Breathing").addComponent<AudioSource>();
    PlayerController& playerController = player.addComponent<PlayerController>();
    SceneObject& camHolder = player.createChild("CamHolder");
    SphereCollider& camSphere = camHolder.addComponent<SphereCollider>();
    SceneObject& camera = camHolder.createChild("Camera");
    Animator& bobbing = camera.addComponent<Animator>();

    SceneObject& hudObject = tagged("HUD", Constant::TAG::HUD);
    AudioSource& hudAudio = hudObject.addComponent<AudioSource>();
    HUD& hud = hudObject.addComponent<HUD>();
    SceneObject& hudItems = hudObject.createChild("HUDITems");
    SceneObject& joystick = hudItems.createChild("Joystick");
    SceneObject& hideTutorialPanel = hudObject.createChild("hideTutorial");
    SceneObject& doorTutorialPanel = hudObject.createChild("DoorOpenTutorialPanel");
    SceneObject& winScreen = hudObject.createChild("LevelWinScreen");
    SceneObject& failScreen = hudObject.createChild("LevelFailScreen");

    SceneObject& neighbour = tagged("Neighbour", Constant::TAG::ENEMY);
    AlertComponent& alert = neighbour.addComponent<AlertComponent>();
    WayPointMovement& patrol = neighbour.addComponent<WayPointMovement>();

    SceneObject& managerObject = tagged("GameManager", Constant::TAG::MANAGER);
    GameManager& manager = managerObject.addComponent<GameManager>();
    Image& hideBtn = managerObject.createChild("HideButton").addComponent<Image>();
    Text& hideText = managerObject.createChild("HideText").addComponent<Text>();
    SceneObject& hideMode = managerObject.createChild("HideMode");
    AudioSource& bgSound = managerObject.createChild("BGSound").addComponent<AudioSource>();
    std::shared_ptr<const Sprite> hideSprite = Sprite::make(64, 64);
    std::shared_ptr<const Sprite> unHideSprite = Sprite::make(64, 64);

    GameplayScene() {
        Constant::survivalMode = false;
        camHolder.transform().setLocalPosition({0, 2, 0});
        camera.setTag("MainCamera");
        mover.breathing = &breathing;
        mover.mainCamera = &camera;
        breathing.setEnabled(false);
        hudAudio.setEnabled(false);
        hud.HUDITems = &hudItems;
        hud.joyStick = &joystick;
        hud.hideTutorial = &hideTutorialPanel;
        hud.DoorOpenTutorialPanel = &doorTutorialPanel;
        hud.LevelWinScreen = &winScreen;
        hud.LevelFailScreen = &failScreen;
        for (SceneObject* panel : {&hideTutorialPanel, &doorTutorialPanel, &winScreen, &failScreen})
            panel->setActive(false);
        manager.player = &player;
        manager.neighbor = &neighbour;
        manager.hideBtn = &hideBtn;
        manager.hide = hideSprite;
        manager.unHide = unHideSprite;
        manager.joyStick = &joystick;
        manager.HideText = &hideText;
        manager.hideMode = &hideMode;
        manager.bgSound = &bgSound;
        manager.bobbing = &bobbing;
        hideMode.setActive(false);
        hideBtn.setSprite(hideSprite);
    }

    /// Steps until the glide in progress ends (at most `limit` frames); the frames it took.
    int finishGlide(int limit = 2000) {
        int frames = 0;
        while (!manager.ActionCompleted && frames < limit) {
            world.step();
            ++frames;
        }
        return frames;
    }

private:
    SceneObject& tagged(const char* name, const std::string& tag) {
        SceneObject& o = world.createObject(name);
        o.setTag(tag);
        return o;
    }
};

}  // namespace gameplay
