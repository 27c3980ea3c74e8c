// The neighbour's face as shipped: his body draws the kit's figure, whose head holds three
// faces, one shown at a time. Each of his animation states shows its face: calm about his day,
// surprised once he has seen the player (the chase, the catch) or is frightened, in pain from
// the moment a prank hurts him.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/EnemyAnimationController.h"
#include "ai/NeighbourController.h"
#include "ai/WayPointMovement.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "support/ShippedGame.h"

using namespace engine;

namespace {

constexpr float kDt = ShippedGame::kDt;
const char* const kFaces[] = {"FaceCalm", "FaceSurprised", "FacePain"};

struct Shipped : ShippedGame {
    SceneObject* him = nullptr;
    Animator* body = nullptr;
    SceneObject* faces = nullptr;

    Shipped() {
        if (!error.empty()) return;
        him = world.find("Neighbour");
        SceneObject* bodyObject = him ? him->findChild("NeighbourBody") : nullptr;
        body = bodyObject ? bodyObject->getComponent<Animator>() : nullptr;
        faces = bodyObject ? bodyObject->findChild("Hips/Body/Head/Face") : nullptr;
        if (!body || !faces) {
            error = "the neighbour's body or his faces are missing";
            return;
        }
        for (const char* name : kFaces) {
            const SceneObject* face = faces->findChild(name);
            const auto* renderer = face ? face->getComponent<MeshRenderer>() : nullptr;
            if (!renderer || !renderer->model() || renderer->nodeIndex() < 0)
                error += std::string(name) + " draws no node of his model; ";
        }
        if (!error.empty()) return;
        // Only the state set here drives his animation: his route stays still.
        auto& patrol = *him->getComponent<WayPointMovement>();
        patrol.stopAllRoutines();
        patrol.cancelInvoke();
        patrol.setEnabled(false);
        world.time().setTimeScale(1);
    }

    /// The one face shown (scale 1, the others 0), or what is wrong.
    std::string shown() const {
        std::string face;
        int count = 0;
        for (const char* name : kFaces) {
            const Vec3 s = faces->findChild(name)->transform().localScale();
            if (s.x > 0.99f && s.y > 0.99f && s.z > 0.99f) {
                face = name;
                ++count;
            } else if (s.x > 0.01f || s.y > 0.01f || s.z > 0.01f) {
                return std::string(name) + " half shown";
            }
        }
        return count == 1 ? face : std::to_string(count) + " faces shown";
    }

    void play(Enemy_States state) {
        him->getComponent<EnemyAnimationController>()->ChangeAnimationState(state);
        world.step(kDt);
    }
    /// Frames until the clip has played `t` seconds.
    void playTo(float t) {
        for (int i = 0; i < 2000 && body->clipTime() < t && body->normalizedTime() < 1; ++i)
            world.step(kDt);
    }
};

struct Look {
    float time;  // clip seconds
    const char* face;
};

struct Case {
    Enemy_States state;
    const char* name;
    std::vector<Look> looks;  // in time order
};

TEST(ShippedNeighbourFaces, EachStateShowsItsFaceAtItsMoment) {
    using E = Enemy_States;
    const Case cases[] = {
        {E::IDLE, "IDLE", {{1.0f, "FaceCalm"}}},
        {E::Walk, "Walk", {{0.5f, "FaceCalm"}}},
        {E::Sit, "Sit", {{1.0f, "FaceCalm"}}},
        {E::Sleeping, "Sleeping", {{1.0f, "FaceCalm"}}},
        {E::Run, "Run", {{0.2f, "FaceSurprised"}}},
        {E::ScareRun, "ScareRun", {{0.2f, "FaceSurprised"}}},
        {E::LookBehind, "LookBehind", {{0.3f, "FaceCalm"}, {1.0f, "FaceSurprised"}}},
        {E::Yelling, "Yelling", {{0.3f, "FacePain"}}},
        {E::PickGiftBox,
         "PickGiftBox",
         {{2.0f, "FaceCalm"}, {3.7f, "FaceSurprised"}, {4.5f, "FacePain"}}},
        {E::RatReaction, "RatReaction", {{0.5f, "FacePain"}}},
        {E::Shock, "Shock", {{1.0f, "FacePain"}}},
        {E::SkateBoardFall, "SkateBoardFall", {{0.5f, "FaceSurprised"}, {1.5f, "FacePain"}}},
        {E::DigHoleAndCrabBite, "DigHoleAndCrabBite", {{2.0f, "FaceCalm"}, {3.5f, "FacePain"}}},
        {E::SprinklePowder, "SprinklePowder", {{1.0f, "FaceCalm"}, {3.0f, "FacePain"}}},
        {E::GunReaction, "GunReaction", {{2.0f, "FaceCalm"}, {3.6f, "FacePain"}}},
        {E::PieReaction, "PieReaction", {{1.0f, "FacePain"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shipped s;
        ASSERT_EQ(s.error, "");
        EXPECT_EQ(s.shown(), "FaceCalm") << "before the state";
        s.play(c.state);
        ASSERT_TRUE(s.body->isInState(c.name)) << s.body->stateName();
        for (const Look& look : c.looks) {
            s.playTo(look.time);
            EXPECT_EQ(s.shown(), look.face) << "at " << look.time << " s";
        }
    }
}

// Whatever the state, and however he came to it, one face shows in full.
TEST(ShippedNeighbourFaces, EveryStateShowsOneFace) {
    Shipped s;
    ASSERT_EQ(s.error, "");
    for (const auto& entry : EnumNames<Enemy_States>::entries) {
        SCOPED_TRACE(entry.name);
        s.play(entry.value);
        for (int i = 0; i < 30; ++i) {
            s.world.step(kDt);
            const std::string face = s.shown();
            ASSERT_EQ(face.rfind("Face", 0), 0u) << face;
        }
    }
}

// Through the game's own chase: the alert he raises on seeing the player shows surprise, the
// catch keeps it, and giving up calms him.
TEST(ShippedNeighbourFaces, SeeingThePlayerSurprisesHimAndGivingUpCalmsHim) {
    Shipped s;
    ASSERT_EQ(s.error, "");
    auto* controller = s.him->getComponent<NeighbourController>();
    ASSERT_TRUE(controller);
    // However far the player is (he starts in the garden), the chase goes on until it is ended.
    controller->escapeRange = 1000;
    s.seconds(0.5f);
    EXPECT_EQ(s.shown(), "FaceCalm");
    controller->Alert(s.world.findWithTag("Player"));
    s.seconds(0.3f);
    EXPECT_TRUE(s.body->isInState("Run")) << s.body->stateName();
    EXPECT_EQ(s.shown(), "FaceSurprised");
    s.him->getComponent<EnemyAnimationController>()->ChangeAnimationState(Enemy_States::Attack);
    s.world.step(kDt);
    ASSERT_TRUE(s.body->isInState("Attack")) << s.body->stateName();
    EXPECT_EQ(s.shown(), "FaceSurprised") << "as he grabs the player";
    s.seconds(1.0f);
    controller->onPlayerEscapeTheRange();
    s.seconds(0.3f);
    EXPECT_TRUE(s.body->isInState("IDLE")) << s.body->stateName();
    EXPECT_EQ(s.shown(), "FaceCalm");
}

}  // namespace
