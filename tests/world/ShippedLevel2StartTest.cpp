// Level 2 as shipped: a player who stays on the start mark (reading the description or the hint)
// is out of his sight through the open entrance for two minutes of his route, every waypoint of
// it; standing as far out in the entrance's line instead, he is seen.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

#include "ai/AlertComponent.h"
#include "ai/NeighbourController.h"
#include "ai/WayPointMovement.h"
#include "engine/core/World.h"
#include "support/ShippedGame.h"

using namespace engine;

namespace {

// Seconds of his route watched: more than one whole round of it.
constexpr float kWatch = 120;

struct IdleCase {
    const char* name;
    bool inTheEntrancesLine;
    bool seen;
};

void PrintTo(const IdleCase& c, std::ostream* os) {
    *os << c.name;
}

class ShippedLevel2Start : public testing::TestWithParam<IdleCase> {};

TEST_P(ShippedLevel2Start, AnIdlePlayerIsSeenOnlyInTheEntrancesLine) {
    const IdleCase& c = GetParam();
    ShippedGame game(2, false, 1);
    ASSERT_EQ(game.error, "");
    SceneObject* player = game.spawner()->Player;
    SceneObject* him = game.neighbour();
    SceneObject* entrance = game.world.find("Entrance");
    SceneObject* start = game.inLevel("PlayerStart");
    ASSERT_TRUE(player && him && entrance && start);
    auto* controller = him->getComponent<NeighbourController>();
    auto* eyes = him->getComponent<AlertComponent>();
    auto* patrol = him->getComponent<WayPointMovement>();
    ASSERT_TRUE(controller && eyes && patrol);
    ASSERT_TRUE(game.skipAssistant());

    Vec3 at = start->transform().position();
    if (c.inTheEntrancesLine) at.x = entrance->transform().position().x;
    player->transform().setPosition(at);
    std::set<int> headedFor;
    float seenAt = -1;
    for (int frame = 0; frame < static_cast<int>(kWatch / ShippedGame::kDt) && seenAt < 0;
         ++frame) {
        game.world.step(ShippedGame::kDt);
        headedFor.insert(patrol->nextLocation);
        if (eyes->foundPlayer || controller->isAlert) seenAt = frame * ShippedGame::kDt;
    }
    if (!c.seen) {
        EXPECT_LT(seenAt, 0) << "seen at " << seenAt << " s";
        for (int i = 0; i < static_cast<int>(patrol->wayPointsData.size()); ++i)
            EXPECT_TRUE(headedFor.count(i)) << "he never headed for waypoint " << i;
        EXPECT_LT(glm::distance(player->transform().position(), at), 0.05f) << "the player moved";
    } else {
        EXPECT_GE(seenAt, 0) << "never seen in the entrance's line";
    }
}

INSTANTIATE_TEST_SUITE_P(Level2, ShippedLevel2Start,
                         testing::Values(IdleCase{"OnTheStartMark", false, false},
                                         IdleCase{"InTheEntrancesLine", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
