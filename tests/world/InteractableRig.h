#pragma once
// The gameplay scene of the player-side tests with what the interactables find and use: the
// HUD's interaction button, the hint manager with three hints, the sound manager with its
// click, the look control, and the player's camera holder tagged "PlayerCam". `spot<T>()` adds
// an interactable with its trigger volume, lifting a gift of its own (the gift's collider is
// objCol). Nothing starts until the first step.
#include <string>

#include "ai/AlertIndicator.h"
#include "app/SoundManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/ui/Button.h"
#include "player/CameraFollowExample.h"
#include "player/GameplayScene.h"
#include "player/HintManager.h"

struct InteractableRig {
    gameplay::GameplayScene scene;
    engine::World& world = scene.world;
    engine::SceneObject& buttonObject = scene.hudItems.createChild("InteractButton");
    engine::Button& button = buttonObject.addComponent<engine::Button>();
    engine::SceneObject& hintObject = world.createObject("HintManager");
    HintManager& hints = hintObject.addComponent<HintManager>();
    engine::SceneObject& soundObject = world.createObject("SoundManager");
    SoundManager& sound = soundObject.addComponent<SoundManager>();
    engine::AudioSource& efx = soundObject.createChild("Efx").addComponent<engine::AudioSource>();
    CameraFollowExample& look = scene.camera.addComponent<CameraFollowExample>();
    /// The player's body: his camera's collider moves with it.
    engine::CharacterMover& body = scene.player.addComponent<engine::CharacterMover>();
    engine::SceneObject& alertObject = scene.hudObject.createChild("AlertIndicator");
    AlertIndicator& alert = alertObject.addComponent<AlertIndicator>();
    engine::SceneObject& alertMsg = alertObject.createChild("Msg");

    InteractableRig() {
        scene.camHolder.setTag(Constant::TAG::PLAYER_CAM);
        hintObject.setTag(Constant::TAG::HINT);
        scene.hud.interactionBtn = &buttonObject;
        scene.hud.AlertObj = &alert;
        alert.msg = &alertMsg;
        alertMsg.setActive(false);
        buttonObject.setActive(false);
        hints.HintArr = {"first", "second", "third"};
        sound.efxSource = &efx;
        sound.buttonClick = engine::AudioClip::silence(0.3f);
        Constant::CurrLevel = 3;
        Constant::HintCount = 0;
    }

    /// An interactable of type T on its own volume at `at`, lifting its own gift.
    template <class T>
    T& spot(const std::string& name, const engine::Vec3& at = {0, 0, 0}) {
        engine::SceneObject& o = world.createObject(name);
        o.transform().setPosition(at);
        auto& volume = o.addComponent<engine::BoxCollider>();
        volume.isTrigger = true;
        volume.size = {2, 3, 2};
        T& t = o.addComponent<T>();
        engine::SceneObject& gift = o.createChild("Gift");
        gift.transform().setLocalPosition({0, 0.5f, 0});
        auto& own = gift.addComponent<engine::BoxCollider>();
        own.size = {0.3f, 0.3f, 0.3f};
        t.mObject = &gift;
        t.objCol = &own;
        return t;
    }

    /// The player's camera collider, as trigger events hand it over.
    engine::Collider& cam() { return scene.camSphere; }

    /// Frames of 1/60 s.
    void seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i)
            world.step(1.0f / 60);
    }

    bool clicked() const { return efx.clip() == sound.buttonClick && efx.isPlaying(); }
};
