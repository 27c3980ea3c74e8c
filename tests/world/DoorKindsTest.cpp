// Who may open each kind of door, with which key or tool, and what the HUD shows inside and
// outside its volume.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/tween/Tween.h"
#include "tests/world/DoorRig.h"
#include "world/AutoDoorOpen.h"
#include "world/LockerDoor.h"
#include "world/OpenChest.h"
#include "world/OpenDoor.h"
#include "world/OpenDoorBasement.h"
#include "world/OpenDoorByKey.h"
#include "world/UnlockDoor.h"
#include "world/unlockDoor4.h"

using namespace engine;
using doors::DoorRig;

namespace {

// Checks, for each kind of door, which visitor may open it and under what condition. Table entries
// play on a fresh House, all but one through visit(), which enters the volume with a tagged
// collider, compares the HUD's buttons, performs the action, lets the door finish moving, reads
// its state and leaves. The returned boolean is compared with the entry's expected outcome, while
// wrong buttons are reported inside visit() itself. A second test follows one hinged door through
// entry, taps and leaving. Scene keys and tools count as picked up when inactive; numbered keys go
// into the manager's inventory.
const std::string kEnemy = Constant::TAG::ENEMY;
const std::string kPlayerCam = Constant::TAG::PLAYER_CAM;
const std::string kPlayer = Constant::TAG::PLAYER;

// Every kind of door of the house, each in its own spot, wired as the levels wire them.
struct House : DoorRig {
    // DoorRig is built before these members, so its world and manualDoor can be used in the
    // initialisers. The three hinged doors stand 5 units apart, at x = 0, 5 and -5.
    DoorManual& manual = manualDoor("Manual");
    DoorManual& keyed = manualDoor("Keyed", {5, 1, 3});
    // Sits on the same object as the keyed door's DoorManual, so one door has two ways in: this
    // component's hook for the player with a key and the DoorManual's hook for the neighbour.
    OpenDoorByKey& keyLock = keyed.object().addComponent<OpenDoorByKey>();
    SceneObject& keyButton = world.createObject("KeyButton");

    SceneObject& doubleDoor = world.createObject("DoubleDoor");
    OpenDoor& twoLeaves = doubleDoor.addComponent<OpenDoor>();
    SceneObject& key = world.createObject("KeyInTheHouse");
    UnlockDoor& unlock = world.createObject("UnlockVolume").addComponent<UnlockDoor>();
    unlockDoor4& unlock4 = world.createObject("Unlock4Volume").addComponent<unlockDoor4>();
    OpenDoorBasement& basement =
        world.createObject("BasementVolume").addComponent<OpenDoorBasement>();

    SceneObject& locker = world.createObject("LockerDoor");
    LockerDoor& lockerVolume = world.createObject("LockerVolume").addComponent<LockerDoor>();

    SceneObject& chest = world.createObject("Chest");
    OpenChest& chestLock = chest.addComponent<OpenChest>();
    SceneObject& crowbar = chest.createChild("Crowbar");
    SceneObject& lid = chest.createChild("Lid");
    SceneObject& keyInChest = chest.createChild("Key");
    SceneObject& tool = world.createObject("CrowbarInTheHouse");

    DoorManual& tagged = manualDoor("LeftDoor", {-5, 1, 3});
    AutoDoorOpen& autoVolume = world.createObject("AutoVolume").addComponent<AutoDoorOpen>();

    House() {
        keyLock.doorObject = &keyed.object();
        keyLock.KeyID = 3;
        keyLock.interactionBtn = &keyButton;
        keyButton.setActive(false);
        twoLeaves.leftDoor = &doubleDoor.createChild("Left");
        twoLeaves.RightDoor = &doubleDoor.createChild("Right");
        // The lock cases use the door under this tag; the basement cases change it to
        // KeyUnlockBasement before the door's collider enters their volume.
        doubleDoor.setTag("KeyUnlockDoor");
        unlock.Key = &key;
        unlock4.Key = &key;
        chestLock.Key = &keyInChest;
        chestLock.cover = &lid;
        // Two crowbars take part: this one is the chest's own, hidden with its Animator off, and
        // KeyToChest is the one lying in the house, whose absence shows that the player has it.
        chestLock.Crowbar = &crowbar;
        chestLock.KeyToChest = &tool;
        crowbar.addComponent<Animator>().setEnabled(false);
        crowbar.setActive(false);
        keyInChest.setActive(false);
        tagged.object().setTag("leftDoor");
        // Comes last so that the first world step, which starts the components, finds the fields
        // already set.
        start();
    }

    // The double door's locks learn it from its collider entering their volumes.
    Collider& doubleDoorCollider() {
        if (auto* c = doubleDoor.getComponent<Collider>()) return *c;
        return doubleDoor.addComponent<BoxCollider>();
    }
    float leftYaw() const { return twoLeaves.leftDoor->transform().eulerAngles().y; }
    // One heading has several yaws, 270 and -90 among them, so the comparison goes through
    // deltaAngle rather than plain subtraction. Less than one degree off counts as open.
    bool doubleOpen() const { return std::abs(deltaAngle(leftYaw(), -90)) < 1; }
};

struct Case {
    const char* name;
    // Enters the volume, does what that visitor does there, then leaves; returns whether the
    // door was open after the action.
    std::function<bool(House&)> play;
    bool opens;
};

// Enters `volume` as `tag`, runs `act`, lets 2.6 s pass and reports `open`, then leaves. The
// HUD's buttons are checked inside (`shownInside`) and after leaving (all hidden).
bool visit(House& h, Component& volume, const std::string& tag, const std::function<void()>& act,
           const std::function<bool()>& open, const std::vector<SceneObject*>& shownInside) {
    Collider& who = h.visitor(tag);
    volume.onTriggerEnter(who);
    for (SceneObject* b : {&h.openBtn, &h.closeBtn, &h.unlockBtn, &h.keyButton}) {
        // A button absent from shownInside must be hidden, so an empty list demands that the HUD
        // shows none of the four.
        const bool expected =
            std::find(shownInside.begin(), shownInside.end(), b) != shownInside.end();
        EXPECT_EQ(b->activeSelf(), expected) << "inside: " << b->name();
    }
    // Passing {} gives an empty std::function, which would throw if called; it stands for a
    // visitor who does nothing.
    if (act) act();
    h.run(2.6f);
    // Read before leaving, because leaving can shut the door: a DoorManual drops isOpen as soon as
    // the neighbour goes out.
    const bool opened = open();
    volume.onTriggerExit(who);
    for (SceneObject* b : {&h.openBtn, &h.closeBtn, &h.unlockBtn, &h.keyButton})
        EXPECT_FALSE(b->activeSelf()) << "after leaving: " << b->name();
    return opened;
}

TEST(DoorKinds, WhoOpensEachDoorAndWhatTheHudShows) {
    const Case cases[] = {
        {"DoorManual: the neighbour walks in",
         [](House& h) {
             return visit(h, h.manual, kEnemy, {}, [&] { return h.manual.isOpen; }, {});
         },
         true},
        {"DoorManual: the player's camera enters a shut door and taps Open",
         [](House& h) {
             return visit(
                 h, h.manual, kPlayerCam,
                 [&] {
                     h.hud.OpenDoor();
                     // Checked inside the action, before the 2.6 s pass, so the buttons must
                     // change with the tap and not when the swing ends.
                     EXPECT_TRUE(h.closeBtn.activeSelf());
                     EXPECT_FALSE(h.openBtn.activeSelf());
                 },
                 [&] { return h.manual.isOpen && doors::offOpen(h.manual) < 1; }, {&h.openBtn});
         },
         true},
        {"DoorManual: the player's camera enters and taps nothing",
         [](House& h) {
             return visit(h, h.manual, kPlayerCam, {}, [&] { return h.manual.isOpen; },
                          {&h.openBtn});
         },
         false},
        {"DoorManual: the player's body is not his camera",
         [](House& h) {
             return visit(h, h.manual, kPlayer, {}, [&] { return h.manual.isOpen; }, {});
         },
         false},
        {"OpenDoorByKey: the player taps without key 3",
         [](House& h) {
             // Key 2 makes the inventory non-empty, so the case tests that the number matches
             // KeyID 3 and not merely that some key is held. The button shows in either case.
             h.scene.manager.AddKeyToInventory(2);
             return visit(
                 h, h.keyLock, kPlayer, [&] { h.keyLock.interActionBtnTap(); },
                 [&] { return h.keyed.isOpen; }, {&h.keyButton});
         },
         false},
        {"OpenDoorByKey: the player taps holding key 3",
         [](House& h) {
             h.scene.manager.AddKeyToInventory(3);
             return visit(
                 h, h.keyLock, kPlayer, [&] { h.keyLock.interActionBtnTap(); },
                 [&] { return h.keyed.isOpen; }, {&h.keyButton});
         },
         true},
        {"OpenDoorByKey: the neighbour passes the keyed door as any other",
         [](House& h) { return visit(h, h.keyed, kEnemy, {}, [&] { return h.keyed.isOpen; }, {}); },
         true},
        {"OpenDoor: the neighbour walks in",
         [](House& h) {
             return visit(h, h.twoLeaves, kEnemy, {}, [&] { return h.doubleOpen(); }, {});
         },
         true},
        {"OpenDoor: the player does not open it by walking in",
         [](House& h) {
             return visit(h, h.twoLeaves, kPlayerCam, {}, [&] { return h.doubleOpen(); }, {});
         },
         false},
        {"UnlockDoor: the key still lies in the house",
         [](House& h) {
             // The door's collider enters first because that is how the lock learns which door it
             // serves. The key stays active, so the action opens nothing though the unlock button
             // is shown.
             h.unlock.onTriggerEnter(h.doubleDoorCollider());
             return visit(
                 h, h.unlock, kPlayerCam, [&] { h.unlock.OpenKeyDoor(); },
                 [&] { return h.doubleOpen(); }, {&h.unlockBtn});
         },
         false},
        {"UnlockDoor: the key was picked up and the HUD's unlock button tapped",
         [](House& h) {
             h.unlock.onTriggerEnter(h.doubleDoorCollider());
             h.key.setActive(false);
             // Clicks the HUD's button rather than calling OpenKeyDoor, so the link from button to
             // lock is exercised too. Success needs the left leaf at -90 and doorValue at 1.
             return visit(
                 h, h.unlock, kPlayerCam, [&] { h.unlockBtn.getComponent<Button>()->click(); },
                 [&] { return h.doubleOpen() && h.twoLeaves.doorValue == 1; }, {&h.unlockBtn});
         },
         true},
        {"UnlockDoor: before the door was learnt nothing opens",
         [](House& h) {
             // The key is in hand but the door's collider has not entered, so the lock has no door
             // to turn; the button is shown all the same.
             h.key.setActive(false);
             return visit(
                 h, h.unlock, kPlayerCam, [&] { h.unlock.OpenKeyDoor(); },
                 [&] { return h.doubleOpen(); }, {&h.unlockBtn});
         },
         false},
        {"unlockDoor4: the key was picked up; no unlock button",
         [](House& h) {
             h.unlock4.onTriggerEnter(h.doubleDoorCollider());
             h.key.setActive(false);
             return visit(
                 h, h.unlock4, kPlayerCam, [&] { h.unlock4.OpenKeyDoor4(); },
                 [&] { return h.doubleOpen(); }, {});
         },
         true},
        {"OpenDoorBasement: the double door is shut",
         [](House& h) {
             h.doubleDoor.setTag("KeyUnlockBasement");
             h.basement.onTriggerEnter(h.doubleDoorCollider());
             return visit(
                 h, h.basement, kPlayerCam, [&] { h.basement.OpenDoor(); },
                 [&] { return h.doubleOpen(); }, {});
         },
         true},
        {"OpenDoorBasement: the double door is already open",
         [](House& h) {
             h.doubleDoor.setTag("KeyUnlockBasement");
             h.basement.onTriggerEnter(h.doubleDoorCollider());
             // Set by hand while the leaves still stand unturned at yaw 0. The volume must take
             // the door as open and leave it alone, so false from doubleOpen() here means that no
             // turn was started.
             h.twoLeaves.doorValue = 1;
             return visit(
                 h, h.basement, kPlayerCam, [&] { h.basement.OpenDoor(); },
                 [&] { return h.doubleOpen(); }, {});
         },
         false},
        {"LockerDoor: the player walks in",
         [](House& h) {
             return visit(
                 h, h.lockerVolume, kPlayer, {},
                 [&] {
                     return std::abs(deltaAngle(h.locker.transform().eulerAngles().y, -90)) < 1;
                 },
                 {});
         },
         true},
        {"LockerDoor: the neighbour does not open it",
         [](House& h) {
             return visit(
                 h, h.lockerVolume, kEnemy, {},
                 [&] {
                     return std::abs(deltaAngle(h.locker.transform().eulerAngles().y, -90)) < 1;
                 },
                 {});
         },
         false},
        {"OpenChest: the crowbar still lies in the house",
         [](House& h) {
             return visit(
                 h, h.chestLock, kPlayerCam, [&] { h.chestLock.OpenChestCover(); },
                 [&] { return h.keyInChest.activeSelf() || h.crowbar.activeSelf(); }, {});
         },
         false},
        {"OpenChest: the crowbar was picked up",
         [](House& h) {
             h.tool.setActive(false);
             return visit(
                 h, h.chestLock, kPlayerCam, [&] { h.chestLock.OpenChestCover(); },
                 [&] {
                     // Reads the end state after 2.6 s: key out, crowbar hidden, lid tipped to -50
                     // about x. The crowbar check makes the case fail if the tool is still showing
                     // by then.
                     const float x = h.lid.transform().localEulerAngles().x;
                     return h.keyInChest.activeSelf() && !h.crowbar.activeSelf() &&
                            std::abs(deltaAngle(x, -50)) < 1;
                 },
                 {});
         },
         true},
        {"AutoDoorOpen: a door tagged leftDoor comes into the volume",
         [](House& h) {
             // The door's own collider is the visitor here, so visit() is not used; isOpen is read
             // at once, with no frame run in between.
             h.autoVolume.onTriggerEnter(*h.tagged.getComponent<Collider>());
             return h.tagged.isOpen;
         },
         true},
        {"AutoDoorOpen: anything else comes in",
         [](House& h) {
             return visit(h, h.autoVolume, kEnemy, {}, [&] { return h.tagged.isOpen; }, {});
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new House for each case, since picked-up keys, learnt doors and open leaves would
        // otherwise carry over.
        House house;
        EXPECT_EQ(c.play(house), c.opens);
    }
}

// The player's camera entering a door the neighbour left open sees the close button, and the
// buttons follow each tap.
TEST(DoorKinds, TheButtonsFollowTheDoorOnEntryAndEachTap) {
    DoorRig rig;
    DoorManual& door = rig.manualDoor("Door");
    rig.start();
    // Opened with nobody in the volume, so the entry that follows has to choose its button from
    // the door's state.
    door.OpenDoor();
    Collider& cam = rig.visitor(kPlayerCam);
    door.onTriggerEnter(cam);
    EXPECT_TRUE(rig.closeBtn.activeSelf());
    EXPECT_FALSE(rig.openBtn.activeSelf());
    rig.hud.CloseDoor();
    EXPECT_FALSE(door.isOpen);
    EXPECT_TRUE(rig.openBtn.activeSelf());
    EXPECT_FALSE(rig.closeBtn.activeSelf());
    // The rig gives each sound its own clip, so the clip last put on the source tells which sound
    // the tap caused.
    EXPECT_EQ(rig.efx.clip(), rig.sounds.CLOSE_DOOR);
    rig.hud.OpenDoor();
    EXPECT_TRUE(door.isOpen);
    EXPECT_TRUE(rig.closeBtn.activeSelf());
    EXPECT_EQ(rig.efx.clip(), rig.sounds.OPEN_DOOR);
    // Leaves with the door open, the state in which the close button is up, so the exit has a
    // button to hide.
    door.onTriggerExit(cam);
    EXPECT_FALSE(rig.closeBtn.activeSelf());
}

}  // namespace
