// The neighbour's prank reactions as shipped: each reaction state of his body's animation calls
// its prop events at their frames, and each event leaves its prop (on his body, as the gameplay
// scene wires it) as it says: shown or hidden, let go of, his face's skin, the time scale, the
// HUD. Every event of every reaction is in the table; a reaction that lost one fails.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ai/EnemyAnimationController.h"
#include "ai/WayPointMovement.h"
#include "engine/anim/AnimationData.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "player/HUD.h"
#include "support/ShippedGame.h"
#include "world/NeighborAnimationEvents.h"

using namespace engine;

namespace {

constexpr float kDt = ShippedGame::kDt;

struct Shipped : ShippedGame {
    SceneObject* him = nullptr;
    Animator* body = nullptr;
    NeighborAnimationEvents* events = nullptr;
    HUD* hud = nullptr;

    Shipped() {
        if (!error.empty()) return;
        him = world.find("Neighbour");
        SceneObject* bodyObject = him ? him->findChild("NeighbourBody") : nullptr;
        body = bodyObject ? bodyObject->getComponent<Animator>() : nullptr;
        events = him ? him->getComponent<NeighborAnimationEvents>() : nullptr;
        hud = ShippedGame::hud();
        if (!body || !events || !hud) {
            error = "the neighbour's body, his animation events or the HUD is missing";
            return;
        }
        // The scene wires every prop of his reactions.
        for (const auto& f : events->type().fields)
            if (f->reference(*events) == FieldBase::Reference::Unset)
                error += "NeighborAnimationEvents." + f->name() + " is unset; ";
        if (!error.empty()) return;
        // Only the reaction drives his animation here: his route stays still.
        auto& patrol = *him->getComponent<WayPointMovement>();
        patrol.stopAllRoutines();
        patrol.cancelInvoke();
        patrol.setEnabled(false);
        world.time().setTimeScale(1);
    }

    void play(Enemy_States state) {
        him->getComponent<EnemyAnimationController>()->ChangeAnimationState(state);
    }
    const Material* skin() const {
        return events->NeighborMat->getComponent<MeshRenderer>()->material();
    }
};

bool on(const SceneObject* o) {
    return o && o->activeSelf();
}

struct Row {
    Enemy_States state;
    const char* stateName;
    const char* event;
    float time;  // clip seconds
    // Holds after the event's frame and not just before it.
    std::function<bool(Shipped&)> done;
};

// Rows of one state in time order.
std::vector<Row> rows() {
    using E = Enemy_States;
    auto e = [](Shipped& s) -> NeighborAnimationEvents& { return *s.events; };
    return {
        {E::PickGiftBox, "PickGiftBox", "EnableGiftBox", 0.95f,
         [=](Shipped& s) { return on(e(s).giftBoxLifted) && !on(e(s).giftBoxToOpen); }},
        {E::PickGiftBox, "PickGiftBox", "EnableGiftBox2", 3.0f,
         [=](Shipped& s) { return !on(e(s).giftBoxLifted) && on(e(s).giftBoxToOpen); }},
        {E::PickGiftBox, "PickGiftBox", "OpenGiftBoxCap", 3.6f,
         [=](Shipped& s) {
             return !e(s).giftBoxToOpen->child(0).activeSelf() && on(e(s).giftBoxCap);
         }},
        {E::PickGiftBox, "PickGiftBox", "StartSloMo", 3.7f,
         [](Shipped& s) { return s.world.time().timeScale() == 0.3f; }},
        {E::PickGiftBox, "PickGiftBox", "EnableGlove", 3.8f,
         [=](Shipped& s) { return on(e(s).Glove) && e(s).Glove->activeInHierarchy(); }},
        {E::PickGiftBox, "PickGiftBox", "EndSloMo", 4.4f,
         [](Shipped& s) { return s.world.time().timeScale() == 1.0f; }},
        {E::PickGiftBox, "PickGiftBox", "HideAll", 5.8f,
         [=](Shipped& s) {
             return !on(e(s).Glove) && !on(e(s).giftBoxCap) && !on(e(s).giftBoxLifted) &&
                    !on(e(s).giftBoxToOpen);
         }},
        {E::Sleeping, "Sleeping", "ChangeTextureToSleep", 0.0f,
         [=](Shipped& s) { return s.skin() == e(s).SleepTextureMat.get(); }},
        {E::ScareFromFire, "ScareFromFire", "EnableMatchBoxAndStick", 0.3f,
         [=](Shipped& s) { return on(e(s).matchBox) && on(e(s).matchStick); }},
        {E::ScareFromFire, "ScareFromFire", "ThrowMatchStick", 1.8f,
         [=](Shipped& s) { return e(s).matchStick->child(0).activeSelf(); }},
        // The delayed "Throw" 0.2 s after: the match leaves his hand.
        {E::ScareFromFire, "ScareFromFire", "Throw", 2.0f,
         [=](Shipped& s) { return e(s).matchStick->parent() == nullptr; }},
        {E::ScareFromFire, "ScareFromFire", "HideMatchBox", 3.4f,
         [=](Shipped& s) { return !on(e(s).matchBox) && !on(e(s).matchStick); }},
        {E::PickObject, "PickObject", "PickDye", 0.6f,
         [=](Shipped& s) { return on(e(s).LPurpleDye); }},
        {E::PickObject, "PickObject", "SwitchDyeToOtherHand", 1.5f,
         [=](Shipped& s) { return on(e(s).RPurpleDye) && !on(e(s).LPurpleDye); }},
        {E::PickObject, "PickObject", "SwitchDyeToOtherHand", 3.9f,
         [=](Shipped& s) { return !on(e(s).RPurpleDye) && on(e(s).LPurpleDye); }},
        {E::PickObject, "PickObject", "DropDye", 4.8f,
         [=](Shipped& s) { return !on(e(s).LPurpleDye); }},
        {E::SkateBoardFall, "SkateBoardFall", "MoveSkateBoard", 0.0f,
         [=](Shipped& s) { return e(s).FallDialogue->isPlaying(); }},
        {E::SkateBoardFall, "SkateBoardFall", "ShowStars", 0.9f,
         [=](Shipped& s) { return on(e(s).Stars); }},
        {E::SprinklePowder, "SprinklePowder", "EnablePowder", 0.4f,
         [=](Shipped& s) { return on(e(s).powder); }},
        {E::SprinklePowder, "SprinklePowder", "DisablePowder", 2.4f,
         [=](Shipped& s) { return !on(e(s).powder); }},
        {E::SprinklePowder, "SprinklePowder", "ChangedTextureToRashes", 2.8f,
         [=](Shipped& s) { return s.skin() == e(s).rashesTextureMat.get(); }},
        {E::pickPlant, "pickPlant", "EnablePlant", 0.9f,
         [=](Shipped& s) { return on(e(s).plant); }},
        {E::DigHoleAndCrabBite, "DigHoleAndCrabBite", "UnParentPlant", 0.5f,
         [=](Shipped& s) { return e(s).plant->parent() == nullptr; }},
        {E::DigHoleAndCrabBite, "DigHoleAndCrabBite", "EnableCrabR", 3.2f,
         [=](Shipped& s) { return on(e(s).crabR) && !on(e(s).crabL); }},
        {E::DigHoleAndCrabBite, "DigHoleAndCrabBite", "EnableCrabL", 5.2f,
         [=](Shipped& s) { return on(e(s).crabL) && !on(e(s).crabR); }},
        {E::Shock, "Shock", "ShowStars", 3.6f, [=](Shipped& s) { return on(e(s).Stars); }},
        {E::LookInMirror, "LookInMirror", "ShowShampoo", 0.4f,
         [=](Shipped& s) { return on(e(s).Shampo); }},
        {E::GunReaction, "GunReaction", "ShiftGunInOtherHand", 1.0f,
         [=](Shipped& s) { return on(e(s).GunL) && !on(e(s).GunR); }},
        {E::GunReaction, "GunReaction", "ShiftGunInOtherHand", 2.2f,
         [=](Shipped& s) { return on(e(s).GunR) && !on(e(s).GunL); }},
        {E::GunReaction, "GunReaction", "ChangeFaceAfterShoot", 3.4f,
         [=](Shipped& s) {
             return on(e(s).BlackFace) && e(s).ShootD->getComponent<AudioSource>()->isPlaying();
         }},
        // The delayed "LevelEnd" 4 s after the shot: the level is won.
        {E::GunReaction, "GunReaction", "LevelEnd", 7.4f,
         [](Shipped& s) { return s.hud->isLevelWon; }},
    };
}

// The events each reaction's clip carries, against the rows above: none left out of the table.
TEST(ShippedPrankReactions, TheTableCoversEveryEventOfEveryReaction) {
    Shipped s;
    ASSERT_EQ(s.error, "");
    std::multiset<std::string> listed, carried;
    std::set<std::string> states;
    for (const Row& r : rows()) {
        listed.insert(std::string(r.stateName) + ":" + r.event);
        states.insert(r.stateName);
    }
    const AnimationData& data = *s.body->data();
    for (const auto& state : data.states()) {
        if (!states.count(state.name)) continue;
        for (const auto& ev : data.clips()[static_cast<size_t>(state.clip)].events)
            carried.insert(state.name + ":" + ev.op);
    }
    // "Throw" and "LevelEnd" are delayed calls of the events before them, not clip events.
    listed.erase("ScareFromFire:Throw");
    listed.erase("GunReaction:LevelEnd");
    carried.erase("PickGiftBox:EnablePunchParticles");  // changes nothing: the glove is its effect
    EXPECT_EQ(listed, carried);
}

TEST(ShippedPrankReactions, EachEventLeavesItsPropAsItSaysAtItsFrame) {
    std::vector<Row> table = rows();
    for (size_t first = 0; first < table.size();) {
        const Enemy_States state = table[first].state;
        SCOPED_TRACE(table[first].stateName);
        Shipped s;
        ASSERT_EQ(s.error, "");
        // The scene's guns start put away; the level that loads them puts one in his hand.
        if (state == Enemy_States::GunReaction) s.events->GunR->setActive(true);
        size_t end = first;
        while (end < table.size() && table[end].state == state)
            ++end;
        // An event on the state's first frame: not so before the state is entered.
        for (size_t i = first; i < end; ++i)
            if (table[i].time == 0) {
                EXPECT_FALSE(table[i].done(s)) << table[i].event << " before the reaction";
            }
        s.play(state);
        s.world.step(kDt);
        ASSERT_TRUE(s.body->isInState(table[first].stateName)) << s.body->stateName();
        // Clip seconds played in the state; past a clip's end, the game time that follows.
        double clip = s.body->clipTime();
        auto frame = [&] {
            const float scale = s.world.time().timeScale();
            s.world.step(kDt);
            clip = s.body->normalizedTime() < 1 ? s.body->clipTime() : clip + kDt * scale;
        };
        for (size_t i = first; i < end; ++i) {
            const Row& r = table[i];
            SCOPED_TRACE(std::string(r.event) + " at " + std::to_string(r.time));
            if (r.time > 0) {
                // Two frames before the event's: not yet.
                while (clip + 2 * kDt * s.world.time().timeScale() < r.time)
                    frame();
                EXPECT_FALSE(r.done(s)) << "before its frame";
                while (clip < r.time + kDt * s.world.time().timeScale())
                    frame();
            }
            EXPECT_TRUE(r.done(s)) << "after its frame";
            EXPECT_TRUE(s.body->isInState(r.stateName)) << s.body->stateName();
        }
        first = end;
    }
}

// Asleep his face takes the sleeping skin; the next state wakes it, through his body tagged
// "Alert".
TEST(ShippedPrankReactions, TheNextStateWakesHisFace) {
    Shipped s;
    ASSERT_EQ(s.error, "");
    s.play(Enemy_States::Sleeping);
    s.world.step(kDt);
    ASSERT_EQ(s.skin(), s.events->SleepTextureMat.get());
    s.play(Enemy_States::RatReaction);
    EXPECT_EQ(s.skin(), s.events->AwakeTextureMat.get());
    s.world.step(kDt);
    EXPECT_TRUE(s.body->isInState("RatReaction")) << s.body->stateName();
    EXPECT_EQ(s.skin(), s.events->AwakeTextureMat.get());
}

}  // namespace
