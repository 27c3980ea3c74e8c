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

}  // namespace
