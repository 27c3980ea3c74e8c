/*
 * Runs three trigger components, LevelEnd, ExitCollider and CheckPlyaer, by moving tagged walkers
 * through one box volume and reading what changes in the scene. Each test adds its component to
 * the rig's volume, creates the walkers, steps the world once so that everything has started, and
 * then alternates walks with waiting time. Sounds are checked through the silent audio backend,
 * which keeps a list of the voices started.
 */
#include "ai/LevelEnd.h"

#include <gtest/gtest.h>

#include "ai/CheckPlyaer.h"
#include "ai/ExitCollider.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterMover.h"
#include "player/GameplayScene.h"

using namespace engine;
using gameplay::GameplayScene;

namespace {

// A trigger volume in the small gameplay scene, away from its player and neighbour, and one
// walker per tag who can move through it along x (side by side, so no capsule is in another's
// way).
struct VolumeRig {
    // The members below are references taken from the scene, so it has to be declared, and thus
    // built, before them.
    GameplayScene scene;
    World& world = scene.world;
    SilentAudioBackend& backend = world.system<AudioSystem>().silentBackend();
    SceneObject& volume = world.createObject("Volume");

    VolumeRig() {
        BoxCollider& box = volume.addComponent<BoxCollider>();
        // Centred on x = 0 and 2 wide, the box spans x from -1 to 1. A walker starts at x = -5, so
        // a walk of 5 puts him inside at 0, another 5 takes him out to 5, and -5 brings him back
        // in.
        box.setSize({2, 6, 6});
        box.setTrigger(true);
        volume.transform().setPosition({0, 0, kZ});
    }
    static constexpr float kZ = 20;
    // The z offset is relative to the volume's centre. The box reaches 3 to either side in z, so
    // the offsets 0, 1.5 and -1.5 used by the tests all pass through it.
    SceneObject& walker(const char* name, const std::string& tag, float z) {
        SceneObject& o = world.createObject(name);
        o.setTag(tag);
        o.addComponent<CharacterMover>();
        o.transform().setPosition({-5, 0, kZ + z});
        return o;
    }
    void walk(SceneObject& who, float dx) {
        who.getComponent<CharacterMover>()->move({dx, 0, 0});
        // Two frames hold at least one physics step, where trigger events are found.
        world.runFrames(2);
    }
    void runFor(float seconds) {
        // Adding 0.5 before the cast rounds to the nearest whole frame instead of dropping a
        // partial one.
        world.runFrames(static_cast<int>(seconds / world.time().fixedFrameTime() + 0.5f));
    }
    // Compares clip pointers, not contents, so other sounds on the same backend, such as a running
    // loop, are left out of the count.
    size_t startsOf(const std::shared_ptr<const AudioClip>& clip) const {
        size_t n = 0;
        for (const auto& s : backend.started())
            n += s.clip == clip ? 1 : 0;
        return n;
    }
};

TEST(LevelEnd, TwoEntriesPlayTheLineOnceAndWinOnce) {
    VolumeRig rig;
    LevelEnd& end = rig.volume.addComponent<LevelEnd>();
    SceneObject& gift = rig.world.createObject("Gift");
    AudioSource& line = rig.world.createObject("Line").addComponent<AudioSource>();
    line.setClip(AudioClip::silence(1));
    end.objectToHide = &gift;
    end.dialogue = &line;
    // The line is due 0.3 s after an entry and the win 1 s after it. The second entry comes four
    // frames after the first, while the one-second clip is still to be heard.
    end.Dialogue_Delay = 0.3f;
    end.time = 1;
    SceneObject& neighbour = rig.walker("Walker", Constant::TAG::ENEMY, 0);
    rig.world.step();

    rig.walk(neighbour, 5);
    EXPECT_FALSE(gift.activeSelf()) << "hidden as soon as he enters";
    rig.walk(neighbour, 5);
    // Back from x = 5 to x = 0, which is a second entry while the first one's timers are still
    // running.
    rig.walk(neighbour, -5);
    EXPECT_TRUE(end.isInvoking("Finish"));
    EXPECT_FALSE(rig.scene.winScreen.activeSelf());

    rig.runFor(0.8f);  // both lines due, the first win not yet
    EXPECT_EQ(rig.startsOf(line.clip()), 1u) << "the line is heard once";
    EXPECT_FALSE(rig.scene.winScreen.activeSelf());
    rig.runFor(0.2f);
    ASSERT_TRUE(rig.scene.winScreen.activeSelf()) << "won `time` seconds after the entry";
    // Hidden by hand so that a second win, if it were acted on, would show the screen again.
    rig.scene.winScreen.setActive(false);
    rig.runFor(1);
    EXPECT_FALSE(end.isInvoking("Finish")) << "the second win request has come";
    EXPECT_FALSE(rig.scene.winScreen.activeSelf()) << "and the HUD ignored it";
}

TEST(LevelEnd, WinsWithoutALineAndIgnoresThePlayer) {
    VolumeRig rig;
    LevelEnd& end = rig.volume.addComponent<LevelEnd>();
    // Both objectToHide and dialogue stay null here, so the win has to come without them.
    end.time = 0.5f;
    SceneObject& player = rig.walker("Walker", Constant::TAG::PLAYER, 0);
    SceneObject& cam = rig.walker("Cam", Constant::TAG::PLAYER_CAM, 1.5f);
    rig.world.step();
    rig.walk(player, 5);
    rig.walk(cam, 5);
    rig.runFor(1);
    EXPECT_FALSE(rig.scene.winScreen.activeSelf());

    SceneObject& neighbour = rig.walker("Neighbour2", Constant::TAG::ENEMY, -1.5f);
    rig.world.step();
    rig.walk(neighbour, 5);
    rig.runFor(0.6f);
    EXPECT_TRUE(rig.scene.winScreen.activeSelf());
}

TEST(ExitCollider, ThePlayerLeavesTheHouseOnceAPass) {
    VolumeRig rig;
    ExitCollider& exit = rig.volume.addComponent<ExitCollider>();
    AudioSource& indoor = rig.world.createObject("Indoor").addComponent<AudioSource>();
    indoor.setClip(AudioClip::silence(30));
    indoor.setLoop(true);
    SceneObject& entrance = rig.world.createObject("Entrance");
    // Starts inactive so that the later check proves the exit switched it on.
    entrance.setActive(false);
    exit.internalSound = &indoor;
    exit.exitSound = AudioClip::silence(2);
    exit.entranceCollider = &entrance;
    SceneObject& neighbour = rig.walker("Walker", Constant::TAG::ENEMY, -1.5f);
    SceneObject& player = rig.walker("Body", Constant::TAG::PLAYER, 0);
    rig.world.step();
    indoor.play();

    // Somebody else passing through changes nothing but the time scale on his way out.
    rig.walk(neighbour, 5);
    EXPECT_TRUE(indoor.isPlaying());
    EXPECT_TRUE(rig.volume.activeSelf());
    rig.world.time().setTimeScale(0.15f);
    rig.walk(neighbour, 5);
    // At a scale of 0.15 the two frames of a walk may be too short for a physics step, so frames
    // go on, 20 at most, until the exit is noticed.
    for (int i = 0; i < 20 && rig.world.time().timeScale() != 1; ++i)
        rig.world.step();
    EXPECT_FLOAT_EQ(rig.world.time().timeScale(), 1) << "any collider leaving resets time";

    rig.walk(player, 5);
    EXPECT_FALSE(indoor.isPlaying());
    EXPECT_TRUE(entrance.activeSelf());
    // Has to be an ASSERT, because the next line calls back() on the list, which must not be
    // empty.
    ASSERT_EQ(rig.startsOf(exit.exitSound), 1u);
    EXPECT_EQ(rig.backend.started().back().voice.position, Vec3(0, 0, VolumeRig::kZ));
    EXPECT_FALSE(rig.volume.activeSelf()) << "off until the entrance re-arms it";
    rig.walk(player, -5);
    rig.walk(player, 5);
    EXPECT_EQ(rig.startsOf(exit.exitSound), 1u);
}

TEST(CheckPlyaer, ThePlayersCameraMarksTheRoomNotHisBody) {
    VolumeRig rig;
    rig.volume.addComponent<CheckPlyaer>();
    SceneObject& body = rig.walker("Body", "Untagged", 0);  // the scene's player stays away
    SceneObject& cam = rig.walker("Cam", Constant::TAG::PLAYER_CAM, 1.5f);
    // The body is still untagged in this step, so a lookup by the player tag during start cannot
    // return it.
    rig.world.step();
    // A second object tagged "Player" walks in: the flag must stay down.
    body.setTag(Constant::TAG::PLAYER);
    rig.walk(body, 5);
    EXPECT_FALSE(rig.scene.playerController.IsPlayerIn);
    // The body still stands inside the volume at x = 0; without the tag, only the camera's entry
    // is left to raise the flag.
    body.setTag("Untagged");
    rig.walk(cam, 5);
    EXPECT_TRUE(rig.scene.playerController.IsPlayerIn);
    rig.walk(cam, 5);
    EXPECT_TRUE(rig.scene.playerController.IsPlayerIn) << "nothing sets it back";
}

}  // namespace
