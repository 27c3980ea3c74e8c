// The shipped gameplay scene on the shipped levels: the heartbeat follows the neighbour, the
// footprint trails lead on and hand over, and the second camera's window shows from level 2 on
// and grows at its button.
#include <gtest/gtest.h>

#include <string>

#include "app/FootprintsBlinking.h"
#include "app/HeartBeatEffect.h"
#include "core/Constant.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "player/SecondaryCam.h"
#include "support/ShippedGame.h"

using namespace engine;

namespace {

// Plays the shipped levels through a small wrapper that loads one, keeps its spawner and root
// object, and taps the skip button before a test begins. The tests then let frames run, switch
// goals off or tap buttons, and read the resulting state from the scene's components. The root
// stays null when there is no level data, so each test asserts it before going further.
struct Level : ShippedGame {
    LevelSpawner* spawner = nullptr;
    SceneObject* root = nullptr;

    explicit Level(int n) : ShippedGame(n) {
        // gtest's fatal assertions cannot be used in a constructor, so a load error is only
        // recorded here and the tests stop at their own check of root.
        EXPECT_EQ(error, "");
        spawner = ShippedGame::spawner();
        if (LevelData* data = level()) root = &data->object();
        tap("SkipButton");
    }
    // Counts 60 frames to the second. The added half rounds to the nearest frame: 2.1f * 60 falls
    // just short of 126 and would otherwise be cut to 125.
    void run(float seconds) { world.runFrames(static_cast<int>(seconds * 60 + 0.5f)); }
    bool tap(const std::string& name) { return tapButton(name); }
    SceneObject* trail(const std::string& name) const {
        return root ? root->findChild("Props/Trails/" + name) : nullptr;
    }
    /// The pair of `trail` the bright pair stands on, or -1.
    int highlighted(const std::string& name) const {
        SceneObject* t = trail(name);
        auto* blinking = t ? t->getComponent<FootprintsBlinking>() : nullptr;
        if (!blinking || !blinking->highlightedFootstep) return -1;
        const Vec3 at = blinking->highlightedFootstep->child(0).transform().position();
        // Compares the first print of each pair with the first bright print, which stands kLift
        // above the trail. The small tolerance absorbs float rounding, and a bright pair that
        // stands on none of them gives -1.
        for (size_t i = 0; i < blinking->footprints.size(); ++i) {
            const Vec3 print = blinking->footprints[i]->child(0).transform().position();
            if (glm::distance(at, print + Vec3(0, FootprintsBlinking::kLift, 0)) < 1e-3f)
                return static_cast<int>(i);
        }
        return -1;
    }
};

TEST(FearContent, TheHeartbeatFollowsTheNeighbourInEveryLevel) {
    for (int n : {1, 2}) {
        SCOPED_TRACE(n);
        Level level(n);
        ASSERT_TRUE(level.root);
        auto* effect = level.spawner->Player->getComponent<HeartBeatEffect>();
        ASSERT_TRUE(effect && effect->fastHeartBeat && effect->Neighbour);
        level.run(0.6f);
        EXPECT_TRUE(effect->fastHeartBeat->isPlaying());
        const float d = glm::distance(effect->Neighbour->transform().position(),
                                      level.spawner->Player->transform().position());
        // The effect's distance comes from its own last measurement and d is taken now, so up to
        // one unit of difference is allowed.
        EXPECT_NEAR(effect->lastDistance(), d, 1.0f) << "measures the neighbour of the scene";
        ASSERT_LT(d, 15) << "both levels start him within earshot";
        EXPECT_GT(effect->fastHeartBeat->volume(), HeartBeatEffect::kNearVolume);
    }
}

TEST(FearContent, TrailsLeadOnAndHandOverWhenTheirGoalIsGone) {
    struct Step {
        const char* goal;  // what is switched off, as the player's doing would
        const char* from;
        const char* to;
    };
    struct Case {
        int level;
        const char* first;
        std::vector<Step> steps;
    } cases[] = {
        {1,
         "ToGift",
         {{"Props/GiftBox", "ToGift", "ToTable"},
          {"Props/GiftTarget/Marker", "ToTable", "WayOut"}}},
        {2,
         "ToRats",
         {{"Props/RatBox", "ToRats", "ToBed"}, {"Props/BedTarget/Marker", "ToBed", "WayOut"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Level level(c.level);
        ASSERT_TRUE(level.root);
        // The names cover both levels, so a trail the current level lacks is skipped; of those
        // present, only the first may be active.
        for (const char* name : {"ToGift", "ToTable", "ToRats", "ToBed", "WayOut"}) {
            SceneObject* t = level.trail(name);
            if (t) {
                EXPECT_EQ(t->activeSelf(), std::string(name) == c.first) << name;
            }
        }
        level.run(0.5f);
        EXPECT_GE(level.highlighted(c.first), 0) << "the bright pair walks the first trail";
        // The order matters, as each step's trail is lit by the step before. In level 1, switching
        // off GiftBox moves ToGift to ToTable, and only then can switching off the Marker move
        // ToTable to WayOut.
        for (const Step& s : c.steps) {
            SCOPED_TRACE(s.goal);
            SceneObject* goal = level.root->findChild(s.goal);
            ASSERT_TRUE(goal && goal->activeSelf());
            goal->setActive(false);
            level.run(0.3f);
            ASSERT_TRUE(level.trail(s.from) && level.trail(s.to));
            EXPECT_FALSE(level.trail(s.from)->activeSelf());
            EXPECT_TRUE(level.trail(s.to)->activeSelf());
            EXPECT_GE(level.highlighted(s.to), 0);
        }
    }
}

TEST(FearContent, TheSecondCameraWindowShowsFromLevelTwoAndGrowsAtItsButton) {
    {
        Level level(1);
        ASSERT_TRUE(level.root);
        // The second argument lets the search return an inactive object, which this window is
        // expected to be in level 1.
        SceneObject* window = level.world.findWithTag("SecondaryCam", true);
        ASSERT_TRUE(window);
        EXPECT_FALSE(window->activeInHierarchy()) << "not in level 1";
        EXPECT_FALSE(level.tap("SecondCameraButton"));
    }
    Level level(2);
    ASSERT_TRUE(level.root);
    auto* second = level.world.findObjectOfType<SecondaryCam>();
    ASSERT_TRUE(second && second->Cam && second->expand);
    EXPECT_EQ(second->Cam->viewport(), SecondaryCam::kSmall);
    Camera* main = Camera::main(level.world);
    ASSERT_TRUE(main && main != second->Cam);
    EXPECT_GT(second->Cam->depth(), main->depth()) << "drawn over the player's view";
    EXPECT_TRUE(second->expand->object().activeInHierarchy());

    ASSERT_TRUE(level.tap("SecondCameraButton"));
    EXPECT_TRUE(second->isExpanded);
    EXPECT_EQ(second->expand->sprite, second->max);
    // The flag and the sprite change with the tap, but the viewport takes time to grow. After 126
    // frames it has to equal kLarge exactly, so the growth must have finished by then.
    level.run(2.1f);
    EXPECT_EQ(second->Cam->viewport(), SecondaryCam::kLarge);
    ASSERT_TRUE(level.tap("SecondCameraButton"));
    level.run(2.1f);
    EXPECT_EQ(second->Cam->viewport(), SecondaryCam::kSmall);
    EXPECT_EQ(second->expand->sprite, second->min);
}

}  // namespace
