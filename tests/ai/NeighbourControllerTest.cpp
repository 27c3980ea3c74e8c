/*
 * Drives the neighbour through sighting, chase, catch and escape in the NeighbourLevel and checks
 * what the controller does to the agent, the patrol, the animation, the HUD and the time scale.
 * Tests mostly place the player, run frames until isAlert changes and then compare state; a few
 * call Alert or FinishLevel directly to skip the vision. Frames are counted in real time, so once
 * the chase has slowed time to 0.15, a wait in game seconds is divided by 0.15.
 */
#include "ai/NeighbourController.h"

#include <gtest/gtest.h>

#include "NeighbourLevel.h"
#include "app/SoundManager.h"
#include "core/Constant.h"
#include "engine/audio/AudioClip.h"
#include "support/GameWorld.h"

using namespace engine;

namespace {

bool slowMotion(NeighbourLevel& level) {
    // The exact comparison works because the controller sets the same literal; any other slow rate
    // would count as not slow.
    return level.world.time().timeScale() == 0.15f;
}

// Within a few degrees: the head turns after the camera was aimed, taking the face mark along.
bool looksAt(const Transform& t, const Vec3& point) {
    return glm::dot(t.forward(), glm::normalize(point - t.position())) > 0.99f;
}

// One chase cycle runs inside Alert. With the agent off the neighbour stands where he is, so
// the straight-line distance is exactly the case's.
TEST(NeighbourController, CloseRangeSlowsTimeAndArmsLengthCatches) {
    struct Case {
        float distance;
        bool levelWon;
        bool slow;
        bool caught;
    };
    // Slow motion includes its limit of 2.5 and the catch its limit of 2.0. Both player positions,
    // -5.5 and -6, are exact in float, so these cases lie right on the limits.
    const Case cases[] = {
        {3.0f, false, false, false}, {2.5f, false, true, false}, {2.3f, false, true, false},
        {2.0f, false, true, true},   {1.5f, false, true, true},  {1.5f, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.distance << (c.levelWon ? " after a win" : ""));
        NeighbourLevel level;
        // With the player's own movement off as well, nothing but placePlayer sets the distance.
        level.movement->setEnabled(false);
        level.agent->setEnabled(false);
        level.neighbour->transform().setPosition({-8, 0, -8});
        level.placePlayer({-8 + c.distance, 0, -8});
        level.hud->isLevelWon = c.levelWon;
        // No frame is run before the checks below, so they see only what this call did by itself.
        level.controller->Alert(level.player);

        EXPECT_EQ(slowMotion(level), c.slow);
        EXPECT_EQ(level.music->activeSelf(), !c.slow);
        EXPECT_EQ(level.failSound->isPlaying(), c.slow);
        EXPECT_EQ(looksAt(level.playerCam->transform(), level.faceMark->transform().position()),
                  c.slow)
            << "the player's view is pulled to the face";
        EXPECT_EQ(level.controller->isAlert, !c.caught);
        EXPECT_EQ(level.events->escapes, c.caught ? 1 : 0);
        // After a win the catch still ends the alert and counts as an escape, but the level must
        // not fail: HUD items and player movement stay on.
        const bool failed = c.caught && !c.levelWon;
        EXPECT_EQ(Constant::LevelWinFailDone, failed);
        EXPECT_EQ(level.hudItems->activeSelf(), !failed);
        EXPECT_EQ(level.movement->isActive, !failed);

        level.world.step();
        EXPECT_EQ(level.animator->isInState("Attack"), c.caught);
        EXPECT_EQ(level.anim->Curr_State, Enemy_States::Run) << "the attack is a trigger only";
        if (failed) {
            // The failure panel opens 2.5 s of scaled time later, then time runs normally.
            level.seconds(2.4f / 0.15f);
            EXPECT_FALSE(level.failScreen->activeSelf());
            level.seconds(0.2f / 0.15f);
            EXPECT_TRUE(level.failScreen->activeSelf());
            EXPECT_EQ(level.world.time().timeScale(), 1);
        }
    }
}

TEST(NeighbourController, CaughtAfterAWinKeepsTheAgentRunning) {
    NeighbourLevel level;
    level.hud->isLevelWon = true;
    level.placePlayer(level.neighbour->transform().position() + Vec3(1.5f, 0, 0));
    level.seconds(0.5f);
    // Checked first because isAlert would also be false if he had never seen the player.
    ASSERT_EQ(level.events->alerts, 1);
    EXPECT_FALSE(level.controller->isAlert);
    EXPECT_TRUE(level.agent->enabled());
    EXPECT_TRUE(level.movement->isActive);
    EXPECT_FALSE(Constant::LevelWinFailDone);
}

TEST(NeighbourController, ChaseSlowsDownWithinReachThenCatches) {
    NeighbourLevel level;
    // Lies between the catch limit of 2.0 and the slow-motion limit of 2.5, so the agent stops
    // with time slowed but the player not yet caught.
    level.controller->StoppingDistanceForPlayer = 2.3f;
    level.placePlayer({-8, 0, -3});
    ASSERT_TRUE(level.runUntil([&] { return level.controller->isAlert; }, 0.5f));
    EXPECT_EQ(level.anim->Curr_State, Enemy_States::Run);
    EXPECT_EQ(level.agent->speed, 3);
    EXPECT_FALSE(level.patrol->enabled());

    ASSERT_TRUE(level.runUntil([&] { return slowMotion(level); }, 5));
    EXPECT_LE(level.playerDistance(), 2.55f);
    // He stops 2.3 units away: slow motion, no catch.
    level.seconds(4);
    EXPECT_TRUE(level.controller->isAlert);
    EXPECT_GT(level.playerDistance(), 2.0f);
    EXPECT_FALSE(Constant::LevelWinFailDone);

    // The player steps closer and is caught at the next cycle.
    const Vec3 n = level.neighbour->transform().position();
    const Vec3 p = level.player->transform().position();
    // Keeps the direction and scales the distance to 1.8, below the catch limit; from 2.3 units
    // the factor is about 0.78.
    level.placePlayer(n + (p - n) * (1.8f / glm::distance(n, p)));
    // Allows 0.25 game seconds for the next chase cycle, stretched to about 1.67 real seconds by
    // the slow motion.
    ASSERT_TRUE(level.runUntil([&] { return !level.controller->isAlert; }, 0.25f / 0.15f));
    EXPECT_TRUE(Constant::LevelWinFailDone);
    EXPECT_FALSE(level.agent->enabled()) << "he stops where he is";
    EXPECT_FALSE(level.movement->isActive);
    EXPECT_EQ(level.events->escapes, 1);
}

// The escape comes when the path to the player grows past the escape range (he slipped behind
// the wall). The neighbour stands for 5 s, then walks to the waypoint after the one he was
// heading for or standing at when he saw the player.
TEST(NeighbourController, EscapeResumesThePatrolFiveSecondsLaterPastTheOldTarget) {
    struct Case {
        const char* name;
        Enemy_States seenDuring;
        float wp0Wait;
        int resumeAt;
    };
    const Case cases[] = {
        {"heading for wp1", Enemy_States::Walk, 1, 2},
        {"waiting at wp0, the wait runs out during the chase", Enemy_States::Sit, 1, 1},
        // The restart replaces the wait at wp0, which would otherwise move him on early.
        {"waiting at wp0, the wait outlasts the escape", Enemy_States::Sit, 7, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NeighbourLevel level;
        level.controller->StoppingDistanceForPlayer = 3;  // no reach, no slow motion
        // In the last case the 7 s run from the arrival at wp0, so at the escape about 4.5 to 5.5
        // s of them are left, close to the 5 s stand that must replace them.
        level.route[0]->waitTime = c.wp0Wait;
        level.startPatrol();
        ASSERT_TRUE(level.runUntil([&] { return level.anim->Curr_State == Enemy_States::Sit; }, 5));
        if (c.seenDuring == Enemy_States::Walk) {
            // nextLocation stays 0 while he waits at wp0 and becomes 1 when he sets off, which
            // marks the start of the walk.
            ASSERT_TRUE(level.runUntil([&] { return level.patrol->nextLocation == 1; }, 2));
        }
        const int heading = level.patrol->nextLocation;
        level.placePlayer({-6, 0, -9});
        ASSERT_TRUE(level.runUntil([&] { return level.controller->isAlert; }, 0.5f));
        // Longer than the 1 s wait, so in the second case the wait at wp0 ends during the chase
        // and would show as a changed nextLocation.
        level.seconds(1.5f);
        EXPECT_TRUE(level.controller->isAlert);
        EXPECT_EQ(level.patrol->nextLocation, heading) << "the patrol stood still";

        // Across the west wall, which covers x from -12 to 6. The only way round is the doorway at
        // x from 6 to 8, so the path is far longer than the escape range of 6.
        level.placePlayer({-6, 0, 4});
        ASSERT_TRUE(level.runUntil([&] { return !level.controller->isAlert; }, 0.5f));
        const double escaped = level.world.time().time();
        EXPECT_EQ(level.events->escapes, 1);
        EXPECT_EQ(level.anim->Curr_State, Enemy_States::IDLE);
        EXPECT_EQ(level.controller->Target, nullptr);
        EXPECT_EQ(level.agent->stoppingDistance, 0.5f);
        EXPECT_TRUE(level.patrol->enabled());
        EXPECT_FALSE(level.alert->foundPlayer);
        EXPECT_FALSE(slowMotion(level));

        // Gives him time to come to rest before his standing place is recorded.
        level.seconds(0.3f);
        const Vec3 standing = level.neighbour->transform().position();
        ASSERT_TRUE(level.runUntil([&] { return level.patrol->nextLocation != heading; }, 5.5f));
        // The tolerance of 0.05 s is three frames.
        EXPECT_NEAR(level.world.time().time() - escaped, 5.0, 0.05);
        EXPECT_LT(glm::distance(level.neighbour->transform().position(), standing), 0.05f)
            << "he stood still meanwhile";
        EXPECT_EQ(level.patrol->nextLocation, c.resumeAt);
        EXPECT_EQ(level.anim->Curr_State, Enemy_States::Walk);
        ASSERT_TRUE(
            level.runUntil([&] { return level.anim->Curr_State != Enemy_States::Walk; }, 6));
        // Each waypoint has its own animationOnReach (Sit, Eating, Sleeping), so the state he ends
        // in tells which one he came to.
        EXPECT_EQ(level.anim->Curr_State,
                  level.route[static_cast<size_t>(c.resumeAt)]->animationOnReach);
    }
}

TEST(NeighbourController, ScanRunsAgainRightAfterAnEscape) {
    NeighbourLevel level;
    level.controller->StoppingDistanceForPlayer = 3;
    level.startPatrol();
    ASSERT_TRUE(level.runUntil([&] { return level.anim->Curr_State == Enemy_States::Sit; }, 5));
    level.placePlayer({-6, 0, -9});
    ASSERT_TRUE(level.runUntil([&] { return level.controller->isAlert; }, 0.5f));
    level.seconds(1);
    level.placePlayer({-6, 0, 4});
    ASSERT_TRUE(level.runUntil([&] { return !level.controller->isAlert; }, 0.5f));

    // Shorter than the 5 s stand after an escape, so the second sighting falls inside it.
    level.seconds(1);
    level.placePlayer({-6, 0, -9});
    ASSERT_TRUE(level.runUntil([&] { return level.controller->isAlert; }, 0.5f));
    EXPECT_EQ(level.events->alerts, 2);
    // The patrol's 5 s wait runs out during this second chase and moves him nowhere.
    level.seconds(5);
    EXPECT_TRUE(level.controller->isAlert);
    // He was at wp0 when first seen, so the index is still 0 if neither the old wait nor the stand
    // moved the patrol on.
    EXPECT_EQ(level.patrol->nextLocation, 0);
}

TEST(NeighbourController, SightingInTheFirstFrameFindsThePatrolAndAgent) {
    // The vision starts before the controller and sees the player at once.
    NeighbourLevel level({}, {-8, 0, -4});
    ASSERT_TRUE(level.controller->isAlert);
    EXPECT_FALSE(level.patrol->enabled());
    EXPECT_EQ(level.agent->speed, 3);
    EXPECT_EQ(level.agent->stoppingDistance, level.controller->StoppingDistanceForPlayer);
}

TEST(NeighbourController, ChaseIgnoresASecondSightingAndHiding) {
    NeighbourLevel level;
    level.controller->StoppingDistanceForPlayer = 3;
    level.placePlayer({-8, 0, -3});
    ASSERT_TRUE(level.runUntil([&] { return level.controller->isAlert; }, 0.5f));
    level.controller->Alert(level.player);
    AlertComponent::hidePlayer = true;
    level.seconds(2);
    EXPECT_EQ(level.events->alerts, 1);
    EXPECT_TRUE(level.controller->isAlert);
    // He starts 5 units away and runs at 3 units a second, so 2 s are enough to close in to the
    // stopping distance of 3.
    EXPECT_LT(level.playerDistance(), 3.1f) << "he kept running at the player";
}

// The world owns the object, so the returned reference must not outlive it. The 5 s clip is long
// enough to be still playing when the test looks.
SoundManager& makeSoundManager(World& world) {
    SceneObject& o = world.createObject("Sound");
    auto& manager = o.addComponent<SoundManager>();
    manager.efxSource = &o.addComponent<AudioSource>();
    manager.DOOR_OPEN = AudioClip::silence(5);
    return manager;
}

TEST(NeighbourController, DoorVolumePlaysTheDoorSound) {
    for (const bool managerFirst : {true, false}) {
        SCOPED_TRACE(managerFirst ? "manager there at start" : "manager found when needed");
        SoundManager* manager = nullptr;
        // The callback runs inside the level's constructor, before the controller exists, and sets
        // manager through the captured reference.
        NeighbourLevel level([&](World& w) {
            if (managerFirst) manager = &makeSoundManager(w);
        });
        EXPECT_EQ(level.controller->soundMgr, manager);
        // Sent directly by the agent, with no chase or patrol, through the doorway at x = 7.
        level.agent->setDestination({7, 0, 4});
        ASSERT_TRUE(
            level.runUntil([&] { return level.neighbour->transform().position().z > -1.5f; }, 10));
        // He is still short of the door volume, which begins at z = -0.2, so the manager exists
        // just before it is needed.
        if (!managerFirst) manager = &makeSoundManager(level.world);
        EXPECT_FALSE(manager->efxSource->isPlaying());
        ASSERT_TRUE(
            level.runUntil([&] { return level.neighbour->transform().position().z > 1; }, 3));
        EXPECT_EQ(manager->efxSource->clip(), manager->DOOR_OPEN);
        EXPECT_TRUE(manager->efxSource->isPlaying());
    }
}

TEST(NeighbourController, FinishLevelFailsHalfASecondLater) {
    NeighbourLevel level;
    level.controller->FinishLevel();
    EXPECT_TRUE(Constant::LevelWinFailDone);
    EXPECT_FALSE(level.hudItems->activeSelf());
    // The two waits are 27 and 6 frames, 0.45 s and then 0.55 s in total, one on each side of the
    // half second.
    level.seconds(0.45f);
    EXPECT_FALSE(level.failScreen->activeSelf());
    level.seconds(0.1f);
    EXPECT_TRUE(level.failScreen->activeSelf());
}

TEST(NeighbourController, SecondaryViewIsOffOnlyInTheFirstLevel) {
    for (const int levelNumber : {1, 2, 5}) {
        SCOPED_TRACE(levelNumber);
        // A bare world is used because NeighbourLevel sets CurrLevel to 2 itself.
        GameWorld world;
        Constant::CurrLevel = levelNumber;
        SceneObject& view = world.createObject("SecondaryCamera");
        // Starts in the opposite of the expected state, as does the time scale below, so the
        // checks pass only if the controller changes both.
        view.setActive(levelNumber == 1);
        auto& controller = world.createObject("Neighbour").addComponent<NeighbourController>();
        controller.secondaryCamera = &view;
        world.time().setTimeScale(0.5f);
        world.step();
        EXPECT_EQ(view.activeSelf(), levelNumber != 1);
        EXPECT_EQ(world.time().timeScale(), 1) << "time runs normally when he starts";
    }
}

}  // namespace
