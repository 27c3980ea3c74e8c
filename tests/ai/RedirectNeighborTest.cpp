#include "ai/RedirectNeighbor.h"

#include <gtest/gtest.h>

#include "NeighbourLevel.h"
#include "core/Constant.h"
#include "engine/physics/BoxCollider.h"

using namespace engine;

namespace {

WayPoint& spot(World& world, const char* name, const Vec3& at) {
    SceneObject& o = world.createObject(name);
    o.setTag(Constant::TAG::WAY_POINT);
    o.transform().setPosition(at);
    auto& volume = o.addComponent<BoxCollider>();
    volume.isTrigger = true;
    volume.size = {1, 2, 1};
    volume.center = {0, 1, 0};
    volume.setEnabled(false);
    WayPoint& wp = o.addComponent<WayPoint>();
    wp.waitTime = 100;
    wp.navAgentSpeedToReach = 3;
    return wp;
}

// Three redirect positions 15 s apart, the first 2 s after enabling: each redirection makes
// his whole route that one waypoint and arms its volume, whether or not he got to the last;
// 15 s after the third the routine is over, and enabling again sends him nowhere.
TEST(RedirectNeighbor, SendsHimToEachPositionInTurnAndNeverStartsOver) {
    NeighbourLevel level;
    WayPoint* points[] = {&spot(level.world, "A", {-4, 0, -6}), &spot(level.world, "B", {2, 0, -6}),
                          &spot(level.world, "C", {6, 0, -8})};
    SceneObject& holder = level.world.createObject("Redirect");
    holder.setActive(false);
    auto& redirect = holder.addComponent<RedirectNeighbor>();
    redirect.RedirectPositions = {points[0], points[1], points[2]};
    redirect.StartRedirectTime = 2;
    level.startPatrol(0.2f, true);
    level.seconds(0.5f);
    const double enabledAt = level.world.time().time();
    holder.setActive(true);

    auto routeIs = [&](const WayPoint* p) {
        for (const WayPoint* w : level.patrol->wayPointsData)
            if (w != p) return false;
        return true;
    };
    const WayPoint* current = nullptr;
    std::vector<double> sentAt;
    std::vector<const WayPoint*> sentTo;
    double usedUpAt = -1;
    while (level.world.time().time() < enabledAt + 60) {
        level.world.step();
        for (const WayPoint* p : points)
            if (p != current && routeIs(p)) {
                current = p;
                sentAt.push_back(level.world.time().time() - enabledAt);
                sentTo.push_back(p);
                EXPECT_TRUE(p->volume()->enabled()) << p->object().name();
            }
        if (redirect.next() == 3 && usedUpAt < 0) usedUpAt = level.world.time().time() - enabledAt;
    }
    EXPECT_NEAR(usedUpAt, 47, 0.05) << "15 s after the third redirection";
    ASSERT_EQ(sentAt.size(), 3u);
    const double expected[] = {2, 17, 32};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(sentTo[i], points[i]);
        EXPECT_NEAR(sentAt[i], expected[i], 0.05);
    }
    EXPECT_EQ(redirect.next(), 3);
    EXPECT_FALSE(redirect.isInvoking());

    // All used: disabling and enabling again changes nothing.
    holder.setActive(false);
    level.patrol->wayPointsData = level.route;
    holder.setActive(true);
    level.seconds(20);
    EXPECT_EQ(redirect.next(), 3);
    EXPECT_FALSE(routeIs(points[2]));
}

// Disabled and enabled again half-way, it carries on from the entry it had reached with one
// routine: that entry again after `StartRedirectTime`, then the rest `PosChangeTime` apart.
TEST(RedirectNeighbor, EnabledAgainMidWayCarriesOnWithOneRoutine) {
    NeighbourLevel level;
    WayPoint* points[] = {&spot(level.world, "A", {-4, 0, -6}), &spot(level.world, "B", {2, 0, -6}),
                          &spot(level.world, "C", {6, 0, -8})};
    SceneObject& holder = level.world.createObject("Redirect");
    holder.setActive(false);
    auto& redirect = holder.addComponent<RedirectNeighbor>();
    redirect.RedirectPositions = {points[0], points[1], points[2]};
    redirect.StartRedirectTime = 2;
    level.startPatrol(0.2f, true);
    const double enabledAt = level.world.time().time();
    holder.setActive(true);
    std::vector<std::pair<int, double>> sent;  // (entry, seconds after the first enabling)
    const WayPoint* last = nullptr;
    auto run = [&](double until) {
        while (level.world.time().time() < enabledAt + until) {
            level.world.step();
            ASSERT_FALSE(level.patrol->wayPointsData.empty());
            const WayPoint* now = level.patrol->wayPointsData.front();
            for (int i = 0; i < 3; ++i)
                if (now == points[i] && now != last)
                    sent.emplace_back(i, level.world.time().time() - enabledAt);
            last = now;
        }
    };
    // The component alone, whose routine keeps running while it is disabled.
    run(5);
    redirect.setEnabled(false);
    run(6);
    redirect.setEnabled(true);
    run(60);
    const std::vector<std::pair<int, double>> expected = {{0, 2}, {1, 23}, {2, 38}};
    ASSERT_EQ(sent.size(), expected.size());
    for (size_t k = 0; k < sent.size(); ++k) {
        EXPECT_EQ(sent[k].first, expected[k].first) << k;
        EXPECT_NEAR(sent[k].second, expected[k].second, 0.05) << k;
    }
    EXPECT_EQ(redirect.next(), 3);
}

}  // namespace
