#include "ai/EnemyAnimationController.h"

#include <gtest/gtest.h>

#include "NeighbourLevel.h"
#include "ai/NeighbourController.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/data/Registry.h"
#include "support/GameWorld.h"

using namespace engine;

namespace {

// Stands in for the prank events' skin switch on the object tagged "Alert".
class SkinProbe : public Component {
public:
    int awakened = 0;
    void ChangeTextureToAwake() { ++awakened; }
    static void describe(Description<SkinProbe>& d) {
        d.op("ChangeTextureToAwake", &SkinProbe::ChangeTextureToAwake);
    }
};

struct Rig {
    GameWorld world;
    SceneObject& neighbour = world.createObject("Neighbour");
    Animator& animator = neighbour.addComponent<Animator>();
    EnemyAnimationController& controller = neighbour.addComponent<EnemyAnimationController>();

    Rig() {
        neighbour.createChild("Body").createChild("Head");
        animator.setData(NeighbourLevel::animation());
        controller.animatorController = &animator;
        world.step();
    }
};

TEST(EnemyAnimationController, StateNamesAndValuesMatchTheAnimationData) {
    const std::pair<const char*, int> table[] = {
        {"IDLE", 0},
        {"Walk", 1},
        {"Attack", 2},
        {"Work", 3},
        {"Run", 4},
        {"Sit", 5},
        {"Cleaning", 6},
        {"Searching", 7},
        {"Clapping", 8},
        {"Eating", 9},
        {"PrepareClothes", 10},
        {"SleepOnChair", 11},
        {"LookYourSelf", 12},
        {"Yelling", 13},
        {"Sleeping", 14},
        {"RatReaction", 15},
        {"PickGiftBox", 16},
        {"ScareFromFire", 17},
        {"PickObject", 18},
        {"SkateBoardFall", 19},
        {"ScareFromSkeleton", 20},
        {"ScareRun", 21},
        {"FellIntoWell", 22},
        {"SprinklePowder", 23},
        {"pickPlant", 24},
        {"DigHoleAndCrabBite", 25},
        {"WalkingWithPlant", 26},
        {"Shock", 31},
        {"TakeBath", 32},
        {"LookInMirror", 33},
        {"GunReaction", 34},
        {"PieReaction", 35},
        {"SingingWalk", 36},
        {"LookBehind", 37},
    };
    EXPECT_EQ(std::size(EnumNames<Enemy_States>::entries), std::size(table));
    for (const auto& [name, value] : table) {
        Enemy_States s{};
        ASSERT_TRUE(enumFromName(name, s)) << name;
        EXPECT_EQ(static_cast<int>(s), value) << name;
    }
    Enemy_States_Detection d{};
    ASSERT_TRUE(enumFromName("notDetect", d));
    EXPECT_EQ(static_cast<int>(d), 1);
    ASSERT_TRUE(enumFromName("detect", d));
    EXPECT_EQ(static_cast<int>(d), 0);
}

TEST(EnemyAnimationController, WritesTheStateToAnimAndKeepsIt) {
    for (const Enemy_States s :
         {Enemy_States::Walk, Enemy_States::Sleeping, Enemy_States::WalkingWithPlant,
          Enemy_States::Shock, Enemy_States::LookBehind, Enemy_States::IDLE}) {
        SCOPED_TRACE(enumName(s));
        Rig rig;
        rig.controller.ChangeAnimationState(Enemy_States::Run);
        rig.controller.ChangeAnimationState(s);
        EXPECT_EQ(rig.controller.Curr_State, s);
        EXPECT_EQ(rig.animator.getInteger("Anim"), static_cast<int>(s));
    }
}

TEST(EnemyAnimationController, AttackOnlyFiresTheTrigger) {
    Rig rig;
    rig.controller.ChangeAnimationState(Enemy_States::Sit);
    rig.controller.ChangeAnimationState(Enemy_States::Attack);
    EXPECT_EQ(rig.controller.Curr_State, Enemy_States::Sit);
    EXPECT_EQ(rig.animator.getInteger("Anim"), static_cast<int>(Enemy_States::Sit));
    rig.world.step();
    EXPECT_TRUE(rig.animator.isInState("Attack"));
}

TEST(EnemyAnimationController, WakesTheSkinOnTheAlertObjectWhenThereIsOne) {
    for (const bool withSkin : {false, true}) {
        SCOPED_TRACE(withSkin ? "with" : "without");
        Rig rig;
        rig.world.registry().add<SkinProbe>("SkinProbe");
        SkinProbe* skin = nullptr;
        if (withSkin) {
            SceneObject& o = rig.world.createObject("Skin");
            o.setTag("Alert");
            skin = &o.addComponent<SkinProbe>();
        }
        rig.controller.ChangeAnimationState(Enemy_States::Eating);
        rig.controller.ChangeAnimationState(Enemy_States::Attack);
        EXPECT_EQ(rig.controller.Curr_State, Enemy_States::Eating);
        if (skin) {
            EXPECT_EQ(skin->awakened, 2);
        }
    }
}

TEST(EnemyAnimationController, RunsOnTheAlertOnlyWhileEnabled) {
    Rig rig;
    NeighbourController::OnAlert();
    EXPECT_EQ(rig.controller.Curr_State, Enemy_States::Run);

    rig.controller.ChangeAnimationState(Enemy_States::Walk);
    rig.controller.setEnabled(false);
    NeighbourController::OnAlert();
    EXPECT_EQ(rig.controller.Curr_State, Enemy_States::Walk);
    rig.controller.setEnabled(true);
    NeighbourController::OnAlert();
    EXPECT_EQ(rig.controller.Curr_State, Enemy_States::Run);
}

}  // namespace
