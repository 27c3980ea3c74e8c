#pragma once
// The gameplay scene of the player tests with the HUD's door buttons, a sound manager whose
// effects can be told apart, and builders for each kind of door. Entering and leaving a volume
// is the trigger hook called with a collider on an object of the given tag; the shipped levels'
// physics is tested with the content.
#include <cmath>
#include <string>

#include "app/SoundManager.h"
#include "core/Constant.h"
#include "core/PreferenceManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Button.h"
#include "player/GameplayScene.h"
#include "world/DoorManual.h"

namespace doors {

using namespace engine;

inline float frames(float seconds) {
    return std::ceil(seconds * 60);
}

struct DoorRig {
    gameplay::GameplayScene scene;
    World& world = scene.world;
    HUD& hud = scene.hud;
    SceneObject& openBtn = scene.hudItems.createChild("DoorOpenButton");
    SceneObject& closeBtn = scene.hudItems.createChild("DoorCloseButton");
    SceneObject& unlockBtn = scene.hudItems.createChild("UnlockKeyButton");
    SceneObject& soundObject = world.createObject("SoundManager");
    SoundManager& sounds = soundObject.addComponent<SoundManager>();
    AudioSource& efx = soundObject.createChild("Efx").addComponent<AudioSource>();

    DoorRig() {
        hud.doorOpenBtn = &openBtn;
        hud.doorCloseBtn = &closeBtn;
        hud.keyUnlockBtn = &unlockBtn;
        unlockBtn.addComponent<Button>();
        for (SceneObject* b : {&openBtn, &closeBtn, &unlockBtn})
            b->setActive(false);
        sounds.efxSource = &efx;
        sounds.DOOR_OPEN = AudioClip::silence(0.5f);
        sounds.OPEN_DOOR = AudioClip::silence(0.6f);
        sounds.CLOSE_DOOR = AudioClip::silence(0.7f);
        scene.camHolder.setTag(Constant::TAG::PLAYER_CAM);
    }

    /// Starts everything made so far.
    void start() { world.step(); }
    void run(float seconds) { world.runFrames(static_cast<int>(frames(seconds))); }

    /// An object of `tag` with a collider, to enter volumes with.
    Collider& visitor(const std::string& tag) {
        SceneObject& o = world.createObject(tag + "Visitor");
        o.setTag(tag);
        return o.addComponent<SphereCollider>();
    }

    /// A hinged door at `at`: its volume and DoorManual on the door, the hinge with the leaf's
    /// collider, and the blocking collider; it opens by turning the hinge to yaw -90.
    DoorManual& manualDoor(const std::string& name, const Vec3& at = {0, 1, 3}) {
        SceneObject& door = world.createObject(name);
        door.transform().setPosition(at);
        door.addComponent<BoxCollider>().isTrigger = true;
        auto& manual = door.addComponent<DoorManual>();
        SceneObject& hinge = door.createChild("Hinge");
        hinge.createChild("Leaf").addComponent<BoxCollider>();
        manual.doorPivot = &hinge;
        manual.doorCollider = &door.createChild("Blocker").addComponent<BoxCollider>();
        manual.doorPivotOpenValue = {0, -90, 0};
        manual.doorPivotCloseValue = {0, 0, 0};
        return manual;
    }

    int logged(const std::string& fragment) const {
        int n = 0;
        for (const auto& line : world.log().lines())
            if (line.text.find(fragment) != std::string::npos) ++n;
        return n;
    }
};

/// How far the hinge of a DoorManual stands from its open yaw of -90, in degrees.
inline float offOpen(const DoorManual& door) {
    return std::abs(deltaAngle(door.doorPivot->transform().localEulerAngles().y, -90));
}
inline float offShut(const DoorManual& door) {
    return std::abs(deltaAngle(door.doorPivot->transform().localEulerAngles().y, 0));
}
inline bool leafSolid(const DoorManual& door) {
    return door.doorPivot->getComponentInChildren<Collider>()->enabled();
}

}  // namespace doors
