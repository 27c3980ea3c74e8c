/*
 * Runs the neighbour's patrol in a whole level, frame by frame, and judges it by the animation
 * states he goes through. A recorder notes each change of state with its time, and since the
 * arrival states differ per waypoint, the trace can be read back as a list of visits. The
 * scenarios start a patrol, wait for a state to come up, interfere with him by a distraction, a
 * redirection or a shutdown, and then look at the target index, the armed volumes and his
 * position. The order inside a scenario matters, because most waits are measured from the moment a
 * state was first seen.
 */
#include "ai/WayPointMovement.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "NeighbourLevel.h"
#include "core/Constant.h"
#include "engine/physics/Collider.h"

using namespace engine;

namespace {

// The animation states the neighbour went through, each with the time it began. Arrival states
// differ per waypoint (wp0 Sit, wp1 Eating, wp2 Sleeping), so the trace shows his visits.
struct Trace {
    std::vector<Enemy_States> states;
    std::vector<double> times;

    std::string text() const {
        std::string out;
        for (Enemy_States s : states)
            out += (out.empty() ? "" : " ") + std::string(enumName(s));
        return out;
    }
    // Indices of the waypoints he arrived at, in order.
    std::vector<int> visits() const {
        // Walk and other states add nothing, so Walk, Sit, Walk, Eating gives 0, 1. The same
        // waypoint twice in a row counts twice only because a Walk lies between the two stays.
        std::vector<int> out;
        for (Enemy_States s : states) {
            if (s == Enemy_States::Sit) out.push_back(0);
            if (s == Enemy_States::Eating) out.push_back(1);
            if (s == Enemy_States::Sleeping) out.push_back(2);
        }
        return out;
    }
};

// Steps the world and notes a state only when it differs from the one before. The state at the
// moment of the call is the baseline and is not stored, so for a patrol that has just been started
// the first entry is what he does next.
Trace record(NeighbourLevel& level, float seconds) {
    Trace t;
    Enemy_States last = level.anim->Curr_State;
    // The frame count is cut to a whole number: 18 s gives 1080 steps.
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
        level.world.step();
        if (level.anim->Curr_State != last) {
            last = level.anim->Curr_State;
            t.states.push_back(last);
            t.times.push_back(level.world.time().time());
        }
    }
    return t;
}

bool volumeArmed(const WayPoint* wp) {
    return wp->volume()->enabled();
}

// Heading in degrees, as the comparison with 90 needs.
float yawOf(const Quat& q) {
    return eulerFromQuat(q).y;
}

// The camera case sets the loop flag as well, so it shows that the flag is overruled and not
// merely absent.
TEST(WayPointMovement, VisitsEachWaypointWaitsThereAndLoopsOrStops) {
    struct Case {
        const char* name;
        bool loop;
        bool camera;
        std::vector<int> visits;
    };
    const Case cases[] = {
        {"no loop: stays at the last", false, false, {0, 1, 2}},
        {"loop: back to the first", true, false, {0, 1, 2, 0, 1}},
        {"camera flavour never loops", true, true, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NeighbourLevel level;
        level.patrol->isCamera = c.camera;
        level.startPatrol(0.5f, c.loop);
        const Trace t = record(level, 18);

        std::vector<int> visits = t.visits();
        // A looping patrol may get beyond the fifth visit in 18 s, so only the expected beginning
        // is compared. The list is cut but not padded: too few visits still fail.
        if (visits.size() > c.visits.size()) visits.resize(c.visits.size());
        EXPECT_EQ(visits, c.visits) << t.text();
        EXPECT_EQ(t.states.front(), Enemy_States::Walk);
        // Each stay lasts the waypoint's wait (1 s) before he walks on.
        for (size_t i = 0; i + 1 < t.states.size(); ++i) {
            // Walks have no fixed length and are skipped. The last state has no recorded end,
            // which is why the loop stops one entry early.
            if (t.states[i] != Enemy_States::Walk) {
                EXPECT_NEAR(t.times[i + 1] - t.times[i], 1.0, 0.05) << "stay " << i;
            }
        }
        // The cut above would hide a fourth visit, so the cases that must stop check the full
        // count too, and that he is still at the last waypoint.
        if (c.visits.size() == 3) {
            EXPECT_EQ(t.visits().size(), 3u) << t.text();
            EXPECT_EQ(level.patrol->nextLocation, 2);
            EXPECT_LT(glm::distance(level.neighbour->transform().position(),
                                    level.route[2]->transform().position()),
                      0.5f);
        }
    }
}

TEST(WayPointMovement, BodyFacesTheWaypointOnArrivalAndTurnsBackWhenLeaving) {
    NeighbourLevel level;
    level.startPatrol();
    ASSERT_TRUE(level.runUntil([&] { return level.anim->Curr_State == Enemy_States::Sit; }, 5));
    level.seconds(0.1f);
    // World rotation here, since the waypoint sets a direction in the world; the check after
    // leaving uses the local rotation, since walking straight ahead means being in line with the
    // parent.
    EXPECT_NEAR(yawOf(level.body->transform().rotation()), 90, 1) << "wp0 faces +x";
    ASSERT_TRUE(level.runUntil([&] { return level.anim->Curr_State == Enemy_States::Walk; }, 2));
    level.seconds(0.3f);
    const Quat local = level.body->transform().localRotation();
    // A unit quaternion with w of 1 or -1 is no rotation at all; both signs stand for the same
    // one, hence the absolute value.
    EXPECT_NEAR(std::abs(local.w), 1, 1e-3) << "straight ahead again";
}

TEST(WayPointMovement, SurvivalModePicksAtRandomAndNeverStops) {
    // A seed whose first picks repeat a waypoint: the re-armed volume he stands in must count.
    uint32_t seed = 0;
    std::vector<int> picks;
    // Ends on the first seed that fits, before picks is cleared again, so picks still holds that
    // seed's 40 draws for the comparison at the end.
    for (uint32_t s = 1; s < 100 && !seed; ++s) {
        // Predicts the patrol's picks by making the same draws from the same seed. One extra draw
        // by the patrol would shift the sequence and break the comparison.
        Random reference(s);
        picks.clear();
        for (int i = 0; i < 40; ++i)
            picks.push_back(reference.range(0, 3));
        // Compares the second to fourth pick with the one before: 2, 0, 0 fits at i = 2.
        for (int i = 1; i < 4; ++i)
            if (picks[static_cast<size_t>(i)] == picks[static_cast<size_t>(i - 1)]) seed = s;
    }
    ASSERT_NE(seed, 0u);

    NeighbourLevel level;
    Constant::survivalMode = true;
    // Seeded right before the start, so that the patrol's first pick is the generator's first
    // draw.
    level.world.random().seed(seed);
    level.startPatrol(0.5f, false);
    const Trace t = record(level, 22);
    const std::vector<int> visits = t.visits();
    // Checked first, because an empty list of visits would equal an empty beginning of picks. With
    // stays of 1 s, 22 s cannot use up the 40 prepared picks.
    ASSERT_GE(visits.size(), 6u) << "no loop flag, yet he never stops: " << t.text();
    EXPECT_EQ(visits, std::vector<int>(picks.begin(), picks.begin() + visits.size())) << t.text();
}

TEST(WayPointMovement, DistractionPointCountsAsArrivalAndReplacesThePendingWait) {
    NeighbourLevel level;
    // Longer than the usual 1 s, so that the wait is still pending when the distraction comes 0.5
    // s into it.
    level.route[0]->waitTime = 3;
    level.startPatrol();
    ASSERT_TRUE(level.runUntil([&] { return level.anim->Curr_State == Enemy_States::Sit; }, 5));
    level.seconds(0.5f);
    const Vec3 point{-2, 0, -2};
    level.patrol->Distract(point, Enemy_States::Searching, 7);

    EXPECT_TRUE(level.patrol->distracted());
    EXPECT_TRUE(volumeArmed(level.temp));
    EXPECT_EQ(level.temp->waitTime, 7);
    ASSERT_TRUE(
        level.runUntil([&] { return level.anim->Curr_State == Enemy_States::Searching; }, 3));
    const double arrived = level.world.time().time();
    // Arrival is his capsule (radius 0.3) entering the volume (half width 0.5).
    EXPECT_LT(glm::distance(level.neighbour->transform().position(), point), 0.81f);
    EXPECT_FALSE(level.patrol->distracted());
    EXPECT_FALSE(volumeArmed(level.temp));

    // The wait at wp0 would have ended 2.5 s after the distraction: it was stopped.
    level.seconds(2.5f);
    // The distraction leaves the target index alone. The old wait had 2.5 s left when he was
    // distracted, so by now, 2.5 s after he reached the point, it would have moved the index to 1.
    EXPECT_EQ(level.patrol->nextLocation, 0);
    // He waits as at wp0 (3 s, not the 7 s given to the point), then walks to wp1.
    ASSERT_TRUE(level.runUntil([&] { return level.patrol->nextLocation == 1; }, 3));
    EXPECT_NEAR(level.world.time().time() - arrived, 3.0, 0.05);
    EXPECT_EQ(level.anim->Curr_State, Enemy_States::Walk);
}

TEST(WayPointMovement, OtherArmedWaypointCountsOnlyDuringADistraction) {
    for (const bool distracted : {false, true}) {
        SCOPED_TRACE(distracted ? "distracted" : "not distracted");
        NeighbourLevel level;
        level.startPatrol();
        ASSERT_TRUE(
            level.runUntil([&] { return level.anim->Curr_State == Enemy_States::Walk; }, 2));
        // Armed by hand in both runs, so that the distraction alone decides whether entering it
        // counts.
        level.route[2]->setVolumeEnabled(true);
        if (distracted) level.patrol->Distract({10, 0, -10}, Enemy_States::IDLE, 1);
        // Put straight into wp2's volume while his target is still wp0.
        level.neighbour->transform().setPosition(level.route[2]->transform().position());
        level.seconds(0.1f);

        EXPECT_EQ(level.patrol->nextLocation, 0);
        // Arriving disarms the volume he entered, so a volume that is still armed means that no
        // arrival was counted.
        EXPECT_EQ(volumeArmed(level.route[2]), !distracted);
        // The state shown is that of the waypoint he entered, wp2, although the index stays at 0.
        EXPECT_EQ(level.anim->Curr_State, distracted ? Enemy_States::Sleeping : Enemy_States::Walk);
        if (distracted) {
            // He waits as at wp0, his target, then goes on to wp1.
            level.seconds(1.1f);
            EXPECT_EQ(level.patrol->nextLocation, 1);
        }
    }
}

// Deactivate, and the component being disabled (as during a chase), both end the chain: a wait
// that runs out moves him nowhere and a waypoint volume he walks into is not an arrival.
TEST(WayPointMovement, DeactivatedOrDisabledPatrolNeitherMovesOnNorArrives) {
    struct Case {
        const char* name;
        std::function<void(WayPointMovement&)> stop;
    };
    const Case cases[] = {
        {"Deactivate", [](WayPointMovement& p) { p.Deactivate(); }},
        {"component disabled", [](WayPointMovement& p) { p.setEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // Stopped during the wait: half of the 1 s is gone, and the 3 s that follow would have
            // let it run out.
            NeighbourLevel level;
            level.startPatrol();
            ASSERT_TRUE(
                level.runUntil([&] { return level.anim->Curr_State == Enemy_States::Sit; }, 5));
            level.seconds(0.5f);  // he walks on to the waypoint's centre and stands
            c.stop(*level.patrol);
            const Vec3 at = level.neighbour->transform().position();
            level.seconds(3);
            EXPECT_EQ(level.patrol->nextLocation, 0);
            EXPECT_EQ(level.anim->Curr_State, Enemy_States::Sit);
            EXPECT_LT(glm::distance(level.neighbour->transform().position(), at), 0.01f);
        }
        {
            // Stopped during the walk: the agent still carries him to wp0, and only the arrival
            // must be missing.
            NeighbourLevel level;
            level.startPatrol();
            ASSERT_TRUE(
                level.runUntil([&] { return level.anim->Curr_State == Enemy_States::Walk; }, 2));
            c.stop(*level.patrol);
            level.seconds(4);
            EXPECT_LT(glm::distance(level.neighbour->transform().position(),
                                    level.route[0]->transform().position()),
                      0.5f)
                << "he walked into wp0's volume";
            EXPECT_EQ(level.anim->Curr_State, Enemy_States::Walk) << "but did not arrive";
            // An arrival would have disarmed it.
            EXPECT_TRUE(volumeArmed(level.route[0]));
        }
    }
}

TEST(WayPointMovement, DisabledAgentArmsTheNextWaypointWithoutWalking) {
    NeighbourLevel level;
    level.agent->setEnabled(false);
    // Turned away on purpose, so that the check below shows the call straightening the body.
    level.body->transform().setLocalEulerAngles({0, 45, 0});
    const Vec3 at = level.neighbour->transform().position();
    level.patrol->wayPointsData = level.route;
    // Called directly, with the route set by hand. The index and the volume are updated although
    // the agent cannot walk.
    level.patrol->MoveToNextPosition();
    level.seconds(0.5f);

    EXPECT_EQ(level.patrol->nextLocation, 0);
    EXPECT_TRUE(volumeArmed(level.route[0]));
    EXPECT_NEAR(std::abs(level.body->transform().localRotation().w), 1, 1e-3);
    EXPECT_EQ(level.anim->Curr_State, Enemy_States::IDLE);
    EXPECT_LT(glm::distance(level.neighbour->transform().position(), at), 0.01f);
}

TEST(WayPointMovement, WaypointWithoutDetectionStopsTheScanUntilOneWithDetection) {
    NeighbourLevel level;
    // Only wp0 is switched; wp1 keeps the level's setting, so that reaching it has to start the
    // scan again.
    level.route[0]->playerDetection = Enemy_States_Detection::notDetect;
    level.startPatrol();
    ASSERT_TRUE(level.runUntil([&] { return level.anim->Curr_State == Enemy_States::Sit; }, 5));
    // In plain sight 3 units from wp0, and 6 from wp1; he sees him only on reaching wp1.
    level.placePlayer({-6, 0, -7});
    ASSERT_TRUE(level.runUntil([&] { return level.controller->isAlert; }, 6));
    EXPECT_EQ(level.patrol->nextLocation, 1);
    // Seen any earlier, the patrol would have been off when he reached wp1's volume.
    EXPECT_FALSE(volumeArmed(level.route[1])) << "he had arrived at wp1";
}

TEST(WayPointMovement, RedirectionSendsHimToTheSingleTargetAndStopsThere) {
    NeighbourLevel level;
    level.startPatrol();
    // Redirected in mid-patrol, with one waypoint already behind him.
    ASSERT_TRUE(level.runUntil([&] { return level.patrol->nextLocation == 1; }, 6));
    level.temp->transform().setPosition({-2, 0, -7});
    level.temp->animationOnReach = Enemy_States::Searching;
    level.patrol->RedirectPath(level.temp);

    // The list keeps its length and each entry becomes the target, so any index leads to the same
    // place.
    for (WayPoint* w : level.patrol->wayPointsData)
        EXPECT_EQ(w, level.temp);
    ASSERT_TRUE(
        level.runUntil([&] { return level.anim->Curr_State == Enemy_States::Searching; }, 4));
    // One on from the 1 he had when redirected. It is the last index, so with no loop he has
    // nowhere to go next.
    EXPECT_EQ(level.patrol->nextLocation, 2);
    level.seconds(0.5f);
    const Vec3 at = level.neighbour->transform().position();
    EXPECT_LT(glm::distance(at, level.temp->transform().position()), 0.1f);
    level.seconds(3);
    EXPECT_EQ(level.anim->Curr_State, Enemy_States::Searching) << "the last index: he stays";
    EXPECT_LT(glm::distance(level.neighbour->transform().position(), at), 0.01f);
}

}  // namespace
