// The doors over time: the neighbour's way through a hinged door, the level-2 door tutorial,
// the double door's guards and the key door's late sound.
#include <gtest/gtest.h>

#include "engine/store/KeyValueStore.h"
#include "tests/world/DoorRig.h"
#include "world/OpenDoor.h"
#include "world/OpenDoorByKey.h"

using namespace engine;
using doors::DoorRig;
using doors::offOpen;
using doors::offShut;

namespace {

// Follows doors through time, mostly by bracketing a delay: run to just before the moment, check
// that nothing has changed, run a little further, check that it has. Here the blocking collider is
// still off 0.9 s after the neighbour leaves and back on at 1.1 s, whereas the leaf is solid at
// once. Each scenario builds its own rig and drives the door through trigger hooks, the HUD or
// direct calls. Run lengths follow from the delays in the door code and must change with them.
TEST(DoorTiming, TheNeighbourOpensTheDoorAndItBlocksAgainASecondAfterItCloses) {
    DoorRig rig;
    DoorManual& door = rig.manualDoor("Door");
    rig.start();
    Collider& him = rig.visitor(Constant::TAG::ENEMY);

    door.onTriggerEnter(him);
    EXPECT_TRUE(door.isOpen);
    EXPECT_FALSE(door.doorCollider->enabled()) << "the doorway clears at once";
    EXPECT_FALSE(doors::leafSolid(door));
    rig.run(1.0f);
    EXPECT_LT(offOpen(door), 1.0f);

    door.onTriggerExit(him);
    EXPECT_FALSE(door.isOpen);
    EXPECT_TRUE(doors::leafSolid(door));
    rig.run(0.9f);
    EXPECT_FALSE(door.doorCollider->enabled()) << "still swinging shut";
    rig.run(0.2f);
    EXPECT_TRUE(door.doorCollider->enabled());
    EXPECT_LT(offShut(door), 1.0f);
    EXPECT_FALSE(rig.openBtn.activeSelf() || rig.closeBtn.activeSelf()) << "no buttons for him";
}

TEST(DoorTiming, HeComingBackWhileItClosesLeavesTheDoorwayClear) {
    DoorRig rig;
    DoorManual& door = rig.manualDoor("Door");
    rig.start();
    Collider& him = rig.visitor(Constant::TAG::ENEMY);
    door.onTriggerEnter(him);
    door.onTriggerExit(him);
    rig.run(0.5f);
    // He returns 0.5 s after leaving, halfway to the moment the blocker would come back. The 1.5 s
    // that follow run past that moment, so a re-enable left pending from the exit would show up.
    door.onTriggerEnter(him);
    rig.run(1.5f);
    EXPECT_TRUE(door.isOpen);
    EXPECT_FALSE(door.doorCollider->enabled());
    EXPECT_LT(offOpen(door), 1.0f);
}

// Level 2, tutorial never shown: the first entry turns the view to the door, shows the panel
// 1.1 s later and stops time until Open; later entries show the ordinary buttons.
TEST(DoorTiming, LevelTwoTeachesTheOpenButtonOnce) {
    DoorRig rig;
    Constant::CurrLevel = 2;  // after the rig: a new game engine resets the statics
    DoorManual& door = rig.manualDoor("Door", {4, 1.2f, 3});
    SceneObject& cam = rig.scene.camHolder;
    rig.start();
    // A failure here ends the test, because the later checks assume a start from state 0; the
    // entry then makes it 1 and the tap on Open makes it 2.
    ASSERT_EQ(PreferenceManager::getDoortutorialWatchedStatus(rig.world), 0);
    Collider& camCollider = rig.scene.camSphere;

    door.onTriggerEnter(camCollider);
    EXPECT_EQ(PreferenceManager::getDoortutorialWatchedStatus(rig.world), 1);
    EXPECT_FALSE(rig.openBtn.activeSelf()) << "no button on the tutorial's entry";
    rig.run(1.0f);
    const Vec3 toDoor =
        glm::normalize(door.doorCollider->transform().position() - cam.transform().position());
    // The dot product of two unit vectors is the cosine of the angle between them, so 0.999 allows
    // about 2.6 degrees.
    EXPECT_GT(glm::dot(cam.transform().forward(), toDoor), 0.999f) << "the view turned to it";
    EXPECT_FALSE(rig.scene.doorTutorialPanel.activeSelf());
    // Brings the total to 1.15 s, just past the 1.1 s at which the panel appears; at 1.0 s it was
    // still hidden.
    rig.run(0.15f);
    EXPECT_TRUE(rig.scene.doorTutorialPanel.activeSelf());
    EXPECT_EQ(rig.world.time().timeScale(), 0.0f);
    EXPECT_EQ(rig.logged("Level2:Tutorial:OpenDoor:Start"), 1);
    rig.run(3.0f);
    EXPECT_FALSE(door.isOpen) << "time stands while the panel is up";

    rig.hud.OpenDoor();
    EXPECT_EQ(rig.world.time().timeScale(), 1.0f);
    EXPECT_FALSE(rig.scene.doorTutorialPanel.activeSelf());
    EXPECT_TRUE(door.isOpen);
    EXPECT_TRUE(rig.closeBtn.activeSelf());
    EXPECT_EQ(PreferenceManager::getDoortutorialWatchedStatus(rig.world), 2);
    rig.hud.CloseDoor();
    rig.hud.OpenDoor();
    EXPECT_EQ(rig.logged("Level2:Tutorial:OpenDoor:End"), 1) << "the end event once";

    door.onTriggerExit(camCollider);
    EXPECT_FALSE(rig.closeBtn.activeSelf());
    // Shut by a direct call first, since the entry picks its button from the door's state and an
    // open door would show Close.
    door.CloseDoor();
    door.onTriggerEnter(camCollider);
    EXPECT_TRUE(rig.openBtn.activeSelf()) << "a later entry shows the ordinary button";
    rig.run(1.5f);
    EXPECT_FALSE(rig.scene.doorTutorialPanel.activeSelf());
    EXPECT_EQ(rig.world.time().timeScale(), 1.0f);
    EXPECT_EQ(rig.logged("Level2:Tutorial:OpenDoor:Start"), 1);
}

TEST(DoorTiming, OtherLevelsAndAWatchedTutorialShowTheOpenButton) {
    struct Case {
        int level;
        int stored;
    };
    // State 0 is paired with levels other than 2, and level 2 with states other than 0, so each
    // case lacks one of the tutorial's two conditions.
    for (const Case c : {Case{3, 0}, Case{1, 0}, Case{2, 1}, Case{2, 2}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", state " + std::to_string(c.stored));
        DoorRig rig;
        Constant::CurrLevel = c.level;
        DoorManual& door = rig.manualDoor("Door");
        rig.start();
        PreferenceManager::setDoortutorialWatchedStatus(rig.world, c.stored);
        door.onTriggerEnter(rig.scene.camSphere);
        EXPECT_TRUE(rig.openBtn.activeSelf());
        rig.run(1.5f);
        EXPECT_FALSE(rig.scene.doorTutorialPanel.activeSelf());
        EXPECT_EQ(PreferenceManager::getDoortutorialWatchedStatus(rig.world), c.stored);
        door.onTriggerExit(rig.scene.camSphere);
        EXPECT_FALSE(rig.openBtn.activeSelf());
    }
}

struct DoubleDoor : DoorRig {
    SceneObject& door = world.createObject("DoubleDoor");
    OpenDoor& leaves = door.addComponent<OpenDoor>();
    DoubleDoor() {
        leaves.leftDoor = &door.createChild("Left");
        leaves.RightDoor = &door.createChild("Right");
        start();
    }
    float left() const { return leaves.leftDoor->transform().eulerAngles().y; }
    float right() const { return leaves.RightDoor->transform().eulerAngles().y; }
};

TEST(DoorTiming, TheDoubleDoorTurnsOnceForTwoEntriesOfTheNeighbour) {
    DoubleDoor d;
    Collider& him = d.visitor(Constant::TAG::ENEMY);
    d.leaves.onTriggerEnter(him);
    d.run(0.3f);
    // Comes 0.3 s into the turn. A second turn added to the first would carry the leaves past -90
    // and 90, so those final yaws show that the repeat had no effect.
    d.leaves.onTriggerEnter(him);
    d.run(1.5f);
    EXPECT_NEAR(deltaAngle(d.left(), -90), 0, 1);
    EXPECT_NEAR(deltaAngle(d.right(), 90), 0, 1);
    EXPECT_EQ(d.leaves.doorValue, 1);
    EXPECT_EQ(d.efx.clip(), d.sounds.OPEN_DOOR);
    d.leaves.onTriggerExit(him);
    d.leaves.onTriggerExit(him);
    d.run(1.5f);
    EXPECT_NEAR(deltaAngle(d.left(), 0), 0, 1);
    EXPECT_EQ(d.leaves.doorValue, 0);
    EXPECT_EQ(d.efx.clip(), d.sounds.CLOSE_DOOR);
}

TEST(DoorTiming, ThePlayersTurnOfTheDoubleDoorWaitsOutItsGuard) {
    DoubleDoor d;
    d.leaves.DoorTrigger();
    d.run(1.0f);
    d.leaves.DoorTrigger();
    d.leaves.DoorTriggerClose();
    d.run(1.8f);
    EXPECT_NEAR(deltaAngle(d.left(), -90), 0, 1) << "one turn, not two";
    // The flag is false once the guard is over, here 2.8 s after the first call. The two calls at
    // 1.0 s were dropped, not queued, or the left leaf would not still stand at -90.
    EXPECT_FALSE(d.leaves.isActionCompleted);
    d.leaves.DoorTriggerClose();
    d.run(2.6f);
    EXPECT_NEAR(deltaAngle(d.left(), 0), 0, 1) << "after the guard the next turn runs";
}

TEST(DoorTiming, TheKeyDoorOpensWithKeyThreeAndItsSoundComesTwoSecondsLater) {
    DoorRig rig;
    DoorManual& door = rig.manualDoor("Door");
    auto& lock = door.object().addComponent<OpenDoorByKey>();
    lock.doorObject = &door.object();
    lock.KeyID = 3;
    rig.start();

    EXPECT_FALSE(lock.OpenDoor());
    // Waits past the two-second sound delay, so a missing clip means no sound was scheduled rather
    // than one not yet due.
    rig.run(2.5f);
    EXPECT_FALSE(door.isOpen);
    EXPECT_EQ(rig.efx.clip(), nullptr) << "no sound without the key";

    rig.scene.manager.AddKeyToInventory(3);
    EXPECT_TRUE(lock.OpenDoor());
    EXPECT_TRUE(door.isOpen);
    rig.run(1.9f);
    EXPECT_EQ(rig.efx.clip(), nullptr);
    rig.run(0.15f);
    EXPECT_EQ(rig.efx.clip(), rig.sounds.DOOR_OPEN);
}

}  // namespace
