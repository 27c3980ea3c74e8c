#include "ai/RedirectToMe.h"

#include <gtest/gtest.h>

#include "NeighbourLevel.h"
#include "ai/AiComponents.h"
#include "ai/LookToTarget.h"
#include "core/Constant.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/BoxCollider.h"
#include "support/LoadError.h"

using namespace engine;

namespace {

// The neighbour's small level with a gift in the south room: its object is where he is called
// to and carries the arrival volume; his mark is beside it, facing the gift.
struct GiftRig {
    NeighbourLevel level;
    SceneObject& gift = level.world.createObject("Gift");
    SceneObject& mark = level.world.createObject("Mark");
    SceneObject& endCamera = level.world.createObject("EndCamera");
    SceneObject& secondCamera = level.world.createObject("SecondaryCamera");
    SceneObject& shown = level.world.createObject("Shown");
    SceneObject& hidden = level.world.createObject("Hidden");
    AudioSource& yell = level.world.createObject("Yell").addComponent<AudioSource>();
    AudioSource& crash = level.world.createObject("Crash").addComponent<AudioSource>();
    RedirectToMe* call = nullptr;

    static constexpr Vec3 kGiftAt{-2, 0, -6};
    static constexpr Vec3 kMarkAt{-2.3f, 0, -6.2f};

    GiftRig() {
        gift.setActive(false);
        gift.transform().setPosition(kGiftAt);
        auto& box = gift.addComponent<BoxCollider>();
        box.isTrigger = true;
        box.size = {1.4f, 2, 1.4f};
        box.center = {0, 1, 0};
        call = &gift.addComponent<RedirectToMe>();
        mark.transform().setPosition(kMarkAt);
        mark.transform().setEulerAngles({0, 120, 0});
        endCamera.setActive(false);
        endCamera.addComponent<LookToTarget>();
        shown.setActive(false);
        yell.setClip(AudioClip::silence(1));
        crash.setClip(AudioClip::silence(1));

        call->navAgentSpeedToReach = 2.5f;
        call->animationToReach = Enemy_States::SingingWalk;
        call->navAgentSpeedOnReach = 0;
        call->animationOnReach = Enemy_States::PickGiftBox;
        call->enemyPositionAndRotationOnReach = &mark.transform();
        call->shouldLevelComplete = true;
        call->levelCompleteDelay = 3;
        call->endCinematicCamera = &endCamera;
        call->soundsToPlay = {&yell, &crash, &yell};
        call->soundsToPlayDelay = {0.5f, 1.0f, 2.0f};
        call->target = &shown;
        call->targetEnableDelay = 1.5f;
        call->ObjectToHide = &hidden;
        call->objectHideDelay = 0.7f;
        level.controller->secondaryCamera = &secondCamera;
        level.controller->transformForEndCameraLook = level.faceMark;
    }
    bool armed() const { return gift.getComponent<BoxCollider>()->enabled(); }
    float flatToMark() const {
        const Vec3 d = level.neighbour->transform().position() - kMarkAt;
        return glm::length(Vec2(d.x, d.z));
    }
    size_t starts(const AudioSource& s) {
        size_t n = 0;
        for (const auto& started : level.world.system<AudioSystem>().silentBackend().started())
            n += started.clip == s.clip() ? 1 : 0;
        return n;
    }
};

// Switched on mid-patrol, the gift takes him off his route for good; on arrival he stands on
// his mark facing the way it faces, plays his reaction, stops watching, and everything the
// arrival sets off comes after its own delay.
TEST(RedirectToMe, CallsHimOffHisPatrolAndSetsOffTheArrival) {
    GiftRig rig;
    NeighbourLevel& level = rig.level;
    level.startPatrol(0.2f, true);
    level.seconds(1);
    ASSERT_GE(level.patrol->nextLocation, 0);
    rig.gift.setActive(true);

    EXPECT_EQ(rig.call->neighbourController, level.controller);
    EXPECT_TRUE(level.patrol->isDeactive);
    EXPECT_EQ(level.agent->destination().x, GiftRig::kGiftAt.x);
    EXPECT_EQ(level.agent->speed, 2.5f);
    EXPECT_EQ(level.anim->Curr_State, Enemy_States::SingingWalk);

    ASSERT_TRUE(level.runUntil([&] { return !rig.armed(); }, 15)) << "he never arrived";
    const double arrived = level.world.time().time();
    EXPECT_LT(rig.flatToMark(), 1e-3f) << "snapped onto his mark";
    EXPECT_NEAR(level.neighbour->transform().eulerAngles().y, 120, 0.5f);
    EXPECT_EQ(level.anim->Curr_State, Enemy_States::PickGiftBox);
    EXPECT_EQ(level.agent->speed, 0);
    EXPECT_FALSE(level.hudItems->activeSelf());
    EXPECT_FALSE(rig.secondCamera.activeSelf());
    EXPECT_TRUE(rig.endCamera.activeSelf());
    EXPECT_EQ(rig.endCamera.getComponent<LookToTarget>()->target, &level.faceMark->transform());

    // His patrol's waits run out and he is in plain sight: neither moves him nor sees the player.
    level.placePlayer(GiftRig::kMarkAt + Vec3(0, 0, 2.5f));
    struct Due {
        double at;
        size_t yells, crashes;
        bool shown, hidden, won;
    };
    const Due dues[] = {
        {0.4, 0, 0, false, true, false},  {0.6, 2, 0, false, true, false},
        {0.8, 2, 0, false, false, false}, {1.1, 2, 1, false, false, false},
        {1.6, 2, 1, true, false, false},  {2.9, 2, 1, true, false, false},
        {3.1, 2, 1, true, false, true},   {12, 2, 1, true, false, true},
    };
    for (const Due& due : dues) {
        SCOPED_TRACE(testing::Message() << due.at << " s after the arrival");
        ASSERT_TRUE(level.runUntil([&] { return level.world.time().time() >= arrived + due.at; },
                                   due.at + 1));
        EXPECT_EQ(rig.starts(rig.yell), due.yells) << "a source listed twice plays twice, both "
                                                      "after the delay of its first entry";
        EXPECT_EQ(rig.starts(rig.crash), due.crashes);
        EXPECT_EQ(rig.shown.activeSelf(), due.shown);
        EXPECT_EQ(rig.hidden.activeSelf(), due.hidden);
        EXPECT_EQ(level.hud->isLevelWon, due.won);
        EXPECT_LT(rig.flatToMark(), 1e-3f);
        EXPECT_EQ(level.events->detections, 0);
    }
}

// During a chase the volume stays armed and his walking in is no arrival; when the chase ends
// in an escape he stands still, then sets off again 5 s later, so he arrives only by walking
// in afresh.
TEST(RedirectToMe, AChaseHoldsTheArrivalUntilHeWalksInAfresh) {
    struct Case {
        const char* name;
        bool alertWhenCalled;
    };
    for (const Case c : {Case{"chased on his way", false}, Case{"called during a chase", true}}) {
        SCOPED_TRACE(c.name);
        GiftRig rig;
        NeighbourLevel& level = rig.level;
        rig.call->shouldLevelComplete = false;
        level.alert->StopLookingForTarget();
        level.controller->isAlert = c.alertWhenCalled;
        rig.gift.setActive(true);
        EXPECT_EQ(level.anim->Curr_State == Enemy_States::SingingWalk, !c.alertWhenCalled);
        if (c.alertWhenCalled) {
            level.seconds(3);
            EXPECT_GT(rig.flatToMark(), 3) << "the chase keeps his agent";
            level.agent->setDestination(GiftRig::kGiftAt);
        } else {
            level.controller->isAlert = true;
        }
        // He walks right into the volume and stays there.
        level.seconds(8);
        ASSERT_LT(glm::distance(level.neighbour->transform().position(), GiftRig::kGiftAt), 0.5f);
        EXPECT_TRUE(rig.armed());
        EXPECT_NE(level.anim->Curr_State, Enemy_States::PickGiftBox);

        level.controller->onPlayerEscapeTheRange();
        level.seconds(7);
        EXPECT_TRUE(rig.armed()) << "standing inside is no arrival";

        // Taken out of the volume he walks back in: the arrival.
        level.neighbour->transform().setPosition({-6, 0, -6});
        level.seconds(0.5f);
        EXPECT_TRUE(rig.armed());
        ASSERT_TRUE(level.runUntil([&] { return !rig.armed(); }, 6));
        EXPECT_EQ(level.anim->Curr_State, Enemy_States::PickGiftBox);
        EXPECT_LT(rig.flatToMark(), 1e-3f);
    }
}

// Without a chase, escaping from one afterwards sends him on again: 5 s after an escape the
// controller left him standing short of the gift, he walks on and arrives.
TEST(RedirectToMe, AnEscapeOnTheWaySendsHimOnFiveSecondsLater) {
    GiftRig rig;
    NeighbourLevel& level = rig.level;
    rig.call->shouldLevelComplete = false;
    level.alert->StopLookingForTarget();
    rig.gift.setActive(true);
    level.seconds(1);
    level.controller->isAlert = true;
    level.controller->onPlayerEscapeTheRange();
    const Vec3 stood = level.neighbour->transform().position();
    level.seconds(4.8f);
    EXPECT_LT(glm::distance(level.neighbour->transform().position(), stood), 0.05f);
    EXPECT_EQ(level.anim->Curr_State, Enemy_States::IDLE);
    level.seconds(0.4f);
    EXPECT_EQ(level.anim->Curr_State, Enemy_States::SingingWalk);
    EXPECT_EQ(level.agent->speed, 2.5f);
    ASSERT_TRUE(level.runUntil([&] { return !rig.armed(); }, 10));
    EXPECT_EQ(level.anim->Curr_State, Enemy_States::PickGiftBox);
}

// Where he starts from, when the gift says so: put there with the agent off and on again.
TEST(RedirectToMe, ChangeEnemyPositionStartsHimFromItsTransform) {
    GiftRig rig;
    NeighbourLevel& level = rig.level;
    SceneObject& start = level.world.createObject("Start");
    start.transform().setPosition({4, 0, -8});
    start.transform().setEulerAngles({0, -45, 0});
    rig.call->changeEnemyPosition = true;
    rig.call->enemyPositionAndRotationOnStart = &start.transform();
    rig.gift.setActive(true);
    const Vec3 at = level.neighbour->transform().position();
    EXPECT_NEAR(at.x, 4, 0.05f);
    EXPECT_NEAR(at.z, -8, 0.05f);
    EXPECT_NEAR(level.neighbour->transform().eulerAngles().y, 315, 0.5f);
    EXPECT_TRUE(level.agent->enabled());
    EXPECT_TRUE(level.agent->hasPath()) << "the agent was on again to take the destination";
}

// A sound without its delay is a fault of the file, named with its field.
TEST(RedirectToMe, EverySoundNeedsItsDelay) {
    const LoadText load = loadComponentWith(registerAiComponents);
    expectLoadError(
        R"("type": "RedirectToMe", "soundsToPlay": [null, null], "soundsToPlayDelay": [1])",
        {"bad.json", "soundsToPlayDelay", "a delay for each entry"}, load);
    EXPECT_FALSE(load(R"("type": "RedirectToMe", "soundsToPlay": [null],
                         "soundsToPlayDelay": [1, 2])"));
}

}  // namespace
