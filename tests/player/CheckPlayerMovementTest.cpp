/*
 * Tests a zone that starts counting seconds when the player leaves it and sends the neighbour once
 * the count passes a threshold. The tests call the trigger callbacks directly instead of moving
 * bodies through the zone, then step the world and look for the neighbour's line in the log. The
 * count is static and so shared by all zones, which is why some tests use two zones or switch one
 * off when done.
 */
#include "player/CheckPlayerMovement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ai/WayPoint.h"
#include "engine/physics/BoxCollider.h"
#include "player/GameplayScene.h"

using namespace engine;
using gameplay::GameplayScene;

namespace {

class Lingering : public ::testing::Test {
protected:
    void SetUp() override {
        scene.patrol.tempWayPoint = &scene.world.createObject("Temp").addComponent<WayPoint>();
        scene.world.step();
    }

    CheckPlayerMovement& zone(float threshold) {
        SceneObject& o = scene.world.createObject("Zone");
        o.addComponent<BoxCollider>().setTrigger(true);
        auto& check = o.addComponent<CheckPlayerMovement>();
        check.timeThreshold = threshold;
        // The step lets the new zone start. By then it has found its Neighbor, which nothing here
        // wires.
        scene.world.step();
        return check;
    }

    // Counts matching lines since the log was last cleared, whichever zone caused them.
    // secondsUntilFetched needs this to be 0 on entry, or it returns after a single step.
    int fetches() {
        int n = 0;
        for (const auto& line : scene.world.log().lines())
            if (line.text.find("Neighbor is Coming'0") != std::string::npos) ++n;
        return n;
    }

    // Seconds from now until the neighbour is sent (or -1 within `limit` seconds).
    double secondsUntilFetched(double limit) {
        const double from = scene.world.time().time();
        while (scene.world.time().time() - from < limit) {
            scene.world.step();
            if (fetches() > 0) return scene.world.time().time() - from;
        }
        return -1;
    }

    GameplayScene scene;
    Collider& playerBody = scene.player.addComponent<SphereCollider>();
};

TEST_F(Lingering, NeighbourIsSentAboutFloorOfTheThresholdAfterLeaving) {
    // The count is 1 at once and grows by one each second, and it has to exceed the threshold. For
    // 2.5 it reads 1, 2, 3 at 0, 1 and 2 seconds, so the neighbour goes after 2; for 3.9 it needs
    // 4, reached after 3.
    for (float threshold : {2.0f, 2.5f, 3.9f}) {
        SCOPED_TRACE("threshold " + std::to_string(threshold));
        scene.world.log().clear();
        scene.player.transform().setPosition({threshold, 0, 7});
        CheckPlayerMovement& check = zone(threshold);
        EXPECT_EQ(check.Neighbor, &scene.neighbour);
        check.onTriggerExit(playerBody);
        const double after = secondsUntilFetched(10);
        EXPECT_NEAR(after, std::floor(threshold), 0.05);
        EXPECT_TRUE(check.TimeFinish);
        EXPECT_EQ(CheckPlayerMovement::count, 0);
        EXPECT_TRUE(scene.patrol.distracted());
        EXPECT_EQ(scene.patrol.tempWayPoint->transform().position(), Vec3(threshold, 0, 7));

        // Never twice from one zone, whatever the player does.
        check.onTriggerEnter(playerBody);
        check.onTriggerExit(playerBody);
        scene.world.runFrames(600);
        EXPECT_EQ(fetches(), 1);
        // Zones stay in the world between rounds, so the used one is switched off before the next
        // starts.
        check.object().setActive(false);
    }
}

TEST_F(Lingering, HiddenPlayerIsNotFetchedUntilHeComesOut) {
    CheckPlayerMovement& check = zone(2.5f);
    AlertComponent::hidePlayer = true;
    check.onTriggerExit(playerBody);
    // The count passes the threshold (3 > 2.5) and goes straight back to 0, so between frames
    // it reads 1, 2, 0, 1, 2, 0 ...
    std::vector<int> seen;
    // Ten seconds cover three full rounds of the count. Recording changes alone makes the list
    // independent of how many frames each value lasts.
    for (int i = 0; i < 600; ++i) {
        scene.world.step();
        if (seen.empty() || seen.back() != CheckPlayerMovement::count)
            seen.push_back(CheckPlayerMovement::count);
    }
    EXPECT_EQ(fetches(), 0);
    ASSERT_GE(seen.size(), 6u);
    EXPECT_EQ(std::vector<int>(seen.begin(), seen.begin() + 6),
              (std::vector<int>{1, 2, 0, 1, 2, 0}));
    AlertComponent::hidePlayer = false;
    // A round takes 3 seconds, so 4 are enough wherever in the round the player comes out.
    EXPECT_GT(secondsUntilFetched(4), 0);
    EXPECT_EQ(fetches(), 1);
}

TEST_F(Lingering, ComingBackStopsTheCountForEveryZone) {
    CheckPlayerMovement& first = zone(3);
    CheckPlayerMovement& second = zone(3);
    first.onTriggerExit(playerBody);
    // A second and a half: the count has gone to 1 at once and to 2 after one second.
    scene.world.runFrames(90);
    EXPECT_EQ(CheckPlayerMovement::count, 2);
    second.onTriggerEnter(playerBody);
    EXPECT_EQ(CheckPlayerMovement::count, 2) << "the player never left the second zone";
    first.onTriggerEnter(playerBody);
    EXPECT_EQ(CheckPlayerMovement::count, 0);
    EXPECT_FALSE(first.playOnce);
    scene.world.runFrames(600);
    EXPECT_EQ(CheckPlayerMovement::count, 0);
    EXPECT_EQ(fetches(), 0);
}

TEST_F(Lingering, OnlyThePlayerCounts) {
    CheckPlayerMovement& check = zone(1);
    SceneObject& box = scene.world.createObject("Box");
    Collider& other = box.addComponent<SphereCollider>();
    check.onTriggerExit(other);
    EXPECT_FALSE(check.playOnce);
    // Over three seconds, well past the one second that a threshold of 1 would need if the box had
    // started a count.
    scene.world.runFrames(200);
    EXPECT_EQ(fetches(), 0);
}

}  // namespace
