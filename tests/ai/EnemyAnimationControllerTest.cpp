/*
 * Checks how the neighbour's animation states reach the animator. The first test compares the
 * enums with the animation data file; the others use a small rig, call `ChangeAnimationState` or
 * raise the alert, and read back `Curr_State` and the "Anim" parameter. Attack is the exception
 * throughout: it fires a trigger and leaves both of those as they were.
 */
#include "ai/EnemyAnimationController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "NeighbourLevel.h"
#include "ai/NeighbourController.h"
#include "engine/anim/AnimationData.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/data/Registry.h"
#include "support/GameWorld.h"

using namespace engine;

namespace {

// Stands in for the prank events' skin switch on the object tagged "Alert".
class SkinProbe : public Component {
public:
    // Counts the calls, so a test can tell one wake-up from two.
    int awakened = 0;
    void ChangeTextureToAwake() { ++awakened; }
    static void describe(Description<SkinProbe>& d) {
        // Described under the method's own name, so it can be reached without knowing the class.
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
        // One step lets the components start before a test uses them.
        world.step();
    }
};

TEST(EnemyAnimationController, StateNamesAndValuesMatchTheAnimationData) {
    // The neighbour's animation data picks a state from any state by the value of "Anim"; the
    // controller writes that value from the enum entry of the state's name.
    std::string error;
    // Reads the real content file from the source tree, so an edit there that no longer fits the
    // enum fails here.
    const auto data = AnimationData::loadAsset(
        std::filesystem::path(TIPTOE_SOURCE_DIR) / "content/anim/neighbour.json", error);
    ASSERT_TRUE(data) << error;
    const int anim = data->findParameter("Anim");
    ASSERT_GE(anim, 0);
    // Built from the data alone, then compared with the enum in both directions: each selected
    // state must have an entry, and each entry its state.
    std::map<int, std::string> selected;  // value of "Anim" -> state it selects
    for (const auto& t : data->anyState())
        for (const auto& c : t.conditions) {
            // Conditions on other parameters or with other comparisons do not choose a state by
            // value.
            if (c.param != anim || c.compare != AnimationData::Compare::Equals) continue;
            const std::string& name = data->states()[static_cast<size_t>(t.target)].name;
            // `emplace` reports false when the key is already there, which means two states claim
            // the same number.
            EXPECT_TRUE(selected.emplace(c.value.i, name).second)
                << "two states for Anim " << c.value.i;
        }
    for (const auto& [value, name] : selected) {
        Enemy_States s{};
        ASSERT_TRUE(enumFromName(name, s)) << name;
        EXPECT_EQ(static_cast<int>(s), value) << name;
    }
    // Every entry has its state; all but the attack, a one-shot of its own trigger, by value.
    EXPECT_EQ(data->states().size(), std::size(EnumNames<Enemy_States>::entries));
    for (const auto& e : EnumNames<Enemy_States>::entries) {
        SCOPED_TRACE(e.name);
        EXPECT_GE(data->findState(e.name), 0);
        // Attack must be missing from the map, since a value of "Anim" that selected it would
        // bypass its trigger.
        EXPECT_EQ(selected.count(static_cast<int>(e.value)),
                  e.value == Enemy_States::Attack ? 0u : 1u);
    }
    // The values run against intuition: `detect` is 0 and `notDetect` is 1, so neither can be
    // treated as a plain boolean.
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
        // Starts from Run, which is not in the list, so each case is a real change and not a value
        // that was already there.
        rig.controller.ChangeAnimationState(Enemy_States::Run);
        rig.controller.ChangeAnimationState(s);
        EXPECT_EQ(rig.controller.Curr_State, s);
        EXPECT_EQ(rig.animator.getInteger("Anim"), static_cast<int>(s));
    }
}

TEST(EnemyAnimationController, AttackOnlyFiresTheTrigger) {
    Rig rig;
    // Gives the attack a known state to preserve; both checks below would notice if it were
    // overwritten.
    rig.controller.ChangeAnimationState(Enemy_States::Sit);
    rig.controller.ChangeAnimationState(Enemy_States::Attack);
    EXPECT_EQ(rig.controller.Curr_State, Enemy_States::Sit);
    EXPECT_EQ(rig.animator.getInteger("Anim"), static_cast<int>(Enemy_States::Sit));
    // The trigger takes effect when the animator updates, so the state is read only after a step.
    rig.world.step();
    EXPECT_TRUE(rig.animator.isInState("Attack"));
}

TEST(EnemyAnimationController, WakesTheSkinOnTheAlertObjectWhenThereIsOne) {
    for (const bool withSkin : {false, true}) {
        SCOPED_TRACE(withSkin ? "with" : "without");
        Rig rig;
        // Registered in both runs, so the only difference between them is whether the tagged
        // object exists.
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
        // Two calls give two wake-ups: an attack wakes the skin too, although it leaves the state
        // at Eating.
        if (skin) {
            EXPECT_EQ(skin->awakened, 2);
        }
    }
}

TEST(EnemyAnimationController, RunsOnTheAlertOnlyWhileEnabled) {
    Rig rig;
    // Raised through the class and not an instance; the rig has no `NeighbourController` of its
    // own.
    NeighbourController::OnAlert();
    EXPECT_EQ(rig.controller.Curr_State, Enemy_States::Run);

    // Moves away from Run first, so a disabled controller that still reacted would be caught.
    rig.controller.ChangeAnimationState(Enemy_States::Walk);
    rig.controller.setEnabled(false);
    NeighbourController::OnAlert();
    EXPECT_EQ(rig.controller.Curr_State, Enemy_States::Walk);
    // Enabling again must restore the reaction, not just the first enabling at start.
    rig.controller.setEnabled(true);
    NeighbourController::OnAlert();
    EXPECT_EQ(rig.controller.Curr_State, Enemy_States::Run);
}

}  // namespace
