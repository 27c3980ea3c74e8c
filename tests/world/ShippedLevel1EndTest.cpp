// Level 1 as shipped, with the neighbour on his route: before the gift is placed his route keeps
// clear of the placing target's sphere, which would start the placing lesson for him; once it
// is placed the gift calls him to it, and his reaction there wins the level.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "ai/AlertComponent.h"
#include "ai/EnemyAnimationController.h"
#include "ai/NeighbourController.h"
#include "ai/RedirectToMe.h"
#include "ai/WayPoint.h"
#include "ai/WayPointMovement.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "player/HUD.h"
#include "support/ShippedGame.h"

using namespace engine;

namespace {

float flat(const Vec3& a, const Vec3& b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

// Distance on the ground from `p` to the segment a-b.
float flatToSegment(const Vec3& p, const Vec3& a, const Vec3& b) {
    const Vec2 ab(b.x - a.x, b.z - a.z), ap(p.x - a.x, p.z - a.z);
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0 ? std::clamp(glm::dot(ap, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(ap - ab * t);
}

struct Level1WithNeighbour : ShippedGame {
    LevelSpawner* spawner = nullptr;
    LevelData* level = nullptr;
    SceneObject* him = nullptr;
    SceneObject* target = nullptr;
    SceneObject* prank = nullptr;
    HUD* hud = nullptr;

    Level1WithNeighbour() {
        if (!error.empty()) return;
        spawner = ShippedGame::spawner();
        level = ShippedGame::level();
        him = neighbour();
        hud = ShippedGame::hud();
        target = inLevel("Props/GiftTarget");
        prank = inLevel("Props/PlacedGift");
        if (!him || !hud || !target || !prank) {
            error = "the neighbour, the HUD, GiftTarget or PlacedGift is missing";
            return;
        }
        skipAssistant();
        // Out in the garden, where he never sees the player.
        placePlayer(0, -10);
    }

    void tapAt(const SceneObject& o) { ASSERT_TRUE(tapButton(o)) << o.path(); }
    void placePlayer(float x, float z) { spawner->Player->transform().setPosition({x, 0, z}); }
    // Steps until `done` holds, `each` called every frame; false after `limit` game seconds.
    bool until(
        const std::function<bool()>& done, double limit,
        const std::function<void()>& each = [] {}) {
        const double end = world.time().time() + limit;
        while (world.time().time() < end) {
            world.step(kDt);
            each();
            if (done()) return true;
        }
        return false;
    }
    WayPointMovement& patrol() const { return *him->getComponent<WayPointMovement>(); }
    // Whether he stands on the stop he heads to.
    bool onStop(int stop) const {
        const auto& route = patrol().wayPointsData;
        return patrol().nextLocation == stop &&
               flat(route[stop]->transform().position(), him->transform().position()) < 0.5f;
    }
    float himRadius() const { return him->getComponent<CapsuleCollider>()->radius; }
};

// Every leg of his route as the walkable area paths it, from where he starts round the loop
// and back to its first stop, keeps his body out of the target's sphere on the ground.
TEST(ShippedLevel1End, NoLegOfHisRouteReachesThePlacingTarget) {
    Level1WithNeighbour l;
    ASSERT_EQ(l.error, "");
    const auto* sphere = l.target->getComponent<SphereCollider>();
    ASSERT_TRUE(sphere && sphere->isTrigger);
    const Vec3 centre = l.target->transform().position() + sphere->center;
    const float clearance = sphere->radius + l.himRadius();

    std::vector<Vec3> stops{l.level->NeighbourStartPosition->position()};
    for (const WayPoint* wp : l.level->levelWayPoints)
        stops.push_back(wp->transform().position());
    ASSERT_GE(stops.size(), 3u);
    stops.push_back(stops[1]);  // the loop closes on its first stop
    NavigationSystem& nav = l.world.system<NavigationSystem>();
    NavPath path;
    for (size_t leg = 0; leg + 1 < stops.size(); ++leg) {
        SCOPED_TRACE("leg " + std::to_string(leg));
        ASSERT_TRUE(nav.findPath(stops[leg], stops[leg + 1], path));
        ASSERT_TRUE(path.complete);
        ASSERT_GE(path.corners.size(), 2u);
        float nearest = 1e9f;
        for (size_t i = 0; i + 1 < path.corners.size(); ++i)
            nearest =
                std::min(nearest, flatToSegment(centre, path.corners[i], path.corners[i + 1]));
        EXPECT_GT(nearest, clearance)
            << "his path comes within " << nearest << " m of the target's centre on the ground";
    }
}

// With the target on (the gift taken) he walks his whole loop without the placing lesson
// starting or his seeing the player; the gift placed through Use while he bathes calls him off
// his route to the far end of the table, where he stands on his mark facing the gift, plays his
// gift reaction with its scream under the end camera, and the level is won by the gift.
TEST(ShippedLevel1End, OnceTheGiftIsPlacedItCallsHimToItAndWinsTheLevel) {
    Level1WithNeighbour l;
    ASSERT_EQ(l.error, "");
    auto* sphere = l.target->getComponent<SphereCollider>();
    auto* alert = l.him->getComponent<AlertComponent>();
    SceneObject* callHim = l.prank->findChild("CallHim");
    ASSERT_TRUE(sphere && alert && callHim);
    auto* call = callHim->getComponent<RedirectToMe>();
    const auto* box = callHim->getComponent<BoxCollider>();
    ASSERT_TRUE(call && box && call->enemyPositionAndRotationOnReach && call->endCinematicCamera);
    ASSERT_EQ(call->soundsToPlay.size(), 1u);
    EXPECT_TRUE(call->shouldLevelComplete);
    EXPECT_EQ(call->animationOnReach, Enemy_States::PickGiftBox);
    const Vec3 centre = l.target->transform().position() + sphere->center;
    l.target->setActive(true);  // as the pick-up leaves it

    float nearest = 1e9f;
    int heads = 0;  // stops he has set off for
    int last = l.patrol().nextLocation;
    auto watch = [&] {
        nearest = std::min(nearest, flat(l.him->transform().position(), centre));
        if (l.patrol().nextLocation != last) ++heads, last = l.patrol().nextLocation;
    };
    const int stops = static_cast<int>(l.patrol().wayPointsData.size());
    // Round the whole loop, back to his chair and on to his bath.
    ASSERT_TRUE(l.until([&] { return heads > stops + 2 && l.onStop(2); }, 240, watch));
    EXPECT_TRUE(sphere->enabled()) << "the placing lesson started without the player";
    EXPECT_EQ(l.world.log().count("event Is:: Level1:Tutorial:Placing:Start"), 0u);
    EXPECT_GT(nearest, sphere->radius + l.himRadius());
    EXPECT_FALSE(alert->foundPlayer);
    EXPECT_FALSE(Constant::LevelWinFailDone);

    // At the far end of the table, Use, and back out to the garden.
    l.placePlayer(5.75f, -3.6f);
    l.seconds(0.5f);
    ASSERT_TRUE(l.hud->interactionBtn && l.hud->interactionBtn->activeInHierarchy());
    l.tapAt(*l.hud->interactionBtn);
    l.placePlayer(0, -10);
    l.seconds(0.6f);
    ASSERT_TRUE(l.prank->activeSelf()) << "the gift is on his table";
    EXPECT_TRUE(l.patrol().isDeactive) << "called off his route";
    const auto* agent = l.him->getComponent<NavAgent>();
    EXPECT_LT(flat(agent->destination(), callHim->transform().position()), 1e-3f);

    // Straight from his bath to the gift, well before his route would have brought him by.
    ASSERT_TRUE(l.until([&] { return !box->enabled(); }, 40)) << "he never reached the gift";
    const double arrived = l.world.time().time();
    const Transform& mark = *call->enemyPositionAndRotationOnReach;
    EXPECT_LT(flat(l.him->transform().position(), mark.position()), 0.01f) << "on his mark";
    const Vec3 toGift = l.prank->transform().position() - l.him->transform().position();
    EXPECT_GT(glm::dot(glm::normalize(Vec3(toGift.x, 0, toGift.z)), l.him->transform().forward()),
              0.99f)
        << "facing the gift";
    EXPECT_EQ(l.him->getComponent<EnemyAnimationController>()->Curr_State,
              Enemy_States::PickGiftBox);
    EXPECT_TRUE(call->endCinematicCamera->activeSelf());
    EXPECT_FALSE(l.hud->isLevelWon);

    bool screamed = false;  // the scream has a voice while it plays
    ASSERT_TRUE(l.until([&] { return l.hud->isLevelWon; }, 10,
                        [&] { screamed = screamed || call->soundsToPlay[0]->voiceId() != 0; }))
        << "no win after he reached the gift";
    EXPECT_NEAR(l.world.time().time() - arrived, call->levelCompleteDelay, 0.15);
    EXPECT_TRUE(screamed) << "his scream was heard";
    EXPECT_LT(flat(l.him->transform().position(), mark.position()), 0.01f) << "still on his mark";
    EXPECT_FALSE(alert->foundPlayer);
}

// The gift set up while he chases the player: he keeps after the player, and once the player
// has got away he stands, then walks to the gift and the level is won all the same.
TEST(ShippedLevel1End, AGiftPlacedDuringAChaseStillCallsHimOnceThePlayerEscapes) {
    Level1WithNeighbour l;
    ASSERT_EQ(l.error, "");
    auto* controller = l.him->getComponent<NeighbourController>();
    auto* box = l.prank->findChild("CallHim")->getComponent<BoxCollider>();
    ASSERT_TRUE(controller && box);
    ASSERT_TRUE(l.until([&] { return l.onStop(0); }, 30)) << "never sat down at his table";
    // Across the kitchen, in plain sight of his chair and out of his reach.
    l.placePlayer(6.5f, -1.0f);
    ASSERT_TRUE(l.until([&] { return controller->isAlert; }, 3)) << "he never saw the player";
    l.prank->setActive(true);  // as the placer does
    EXPECT_TRUE(controller->isAlert) << "the chase goes on";
    // Away to the bedroom, out of sight and too far round for him.
    l.placePlayer(-4.5f, 3.5f);
    ASSERT_TRUE(l.until([&] { return !controller->isAlert; }, 5)) << "the player never escaped";
    EXPECT_FALSE(Constant::LevelWinFailDone);
    ASSERT_TRUE(l.until([&] { return !box->enabled(); }, 30)) << "he never went to the gift";
    ASSERT_TRUE(l.until([&] { return l.hud->isLevelWon; }, 10));
}

}  // namespace
