// The second camera's window between its two sizes, frame by frame, and the level countdown.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "player/SecondaryCam.h"
#include "support/GameWorld.h"

using namespace engine;

namespace {

// The frame length of the steps here, 60 to the second.
constexpr float kDt = 1.0f / 60;

struct Rig {
    GameWorld world;
    SceneObject& window = world.createObject("SecondCamera");
    Camera& cam = window.addComponent<Camera>();
    SceneObject& button = world.createObject("Expand");
    Image& image = button.addComponent<Image>();
    SecondaryCam* second = nullptr;
    std::shared_ptr<const Sprite> large = std::make_shared<Sprite>(8, 8);
    std::shared_ptr<const Sprite> small = std::make_shared<Sprite>(8, 8);

    // The window is off while the component is added and wired, and goes on again at the end. The
    // countdown begins when the window is enabled, so levelTime must be in place by then.
    explicit Rig(int levelTime = 0) {
        cam.setViewport(SecondaryCam::kSmall);
        window.setActive(false);
        second = &window.addComponent<SecondaryCam>();
        second->Cam = &cam;
        second->expand = &image;
        second->max = large;
        second->min = small;
        second->levelTime = levelTime;
        window.setActive(true);
    }
    /// Steps until the change ends; returns the frames it took (or -1 after 5 seconds).
    int settle() {
        for (int f = 1; f <= 300; ++f) {
            world.step(kDt);
            // continueLoop stays true while a change of size runs.
            if (!second->continueLoop) return f;
        }
        return -1;
    }
};

// Compares exactly: a change must finish by landing on the target size, since a value merely eased
// towards it could miss by a little.
void expectRect(const Vec4& got, const Vec4& want) {
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(got[i], want[i]) << "component " << i;
}

TEST(SecondaryCam, GrowsSlowlyThenFasterAndEndsExactlyLarge) {
    Rig rig;
    rig.world.step(kDt);
    rig.second->resize();
    EXPECT_TRUE(rig.second->isExpanded) << "switches at once";
    EXPECT_EQ(rig.image.sprite, rig.large);
    float lastWidth = SecondaryCam::kSmall.z, lastGain = 0;
    int frames = 0;
    // The cap of 300 frames turns a change that never ends into a failed check and not an endless
    // loop.
    while (rig.second->continueLoop && frames < 300) {
        rig.world.step(kDt);
        ++frames;
        const float w = rig.cam.viewport().z;
        // The frame that ends the change is left out of the growth checks; the exact comparison
        // after the loop covers it.
        if (!rig.second->continueLoop) break;
        EXPECT_GT(w, lastWidth) << "frame " << frames;
        // It starts slowly: the first steps each move more than the one before.
        if (frames > 1 && frames <= 8) {
            EXPECT_GT(w - lastWidth, lastGain) << "frame " << frames;
        }
        lastGain = w - lastWidth;
        lastWidth = w;
        EXPECT_NEAR(rig.cam.viewport().y, rig.second->StartY, 1e-6f);
    }
    EXPECT_GT(frames, 10) << "animated, not a jump";
    // 2 s are 120 frames; one more is allowed.
    EXPECT_LE(frames * kDt, 2.0f + kDt) << "ends by the time t reaches 1";
    expectRect(rig.cam.viewport(), SecondaryCam::kLarge);
    EXPECT_EQ(rig.second->Width, 0.5f);
    EXPECT_TRUE(rig.world.log().contains("maximize"));
}

TEST(SecondaryCam, APressWhileGrowingShrinksFromWhereItIs) {
    Rig rig;
    rig.world.step(kDt);
    rig.second->resize();
    // 20 frames are 0.33 s. The two assertions below make sure the window is then between its
    // sizes, short of the final width of 0.5.
    for (int f = 0; f < 20; ++f)
        rig.world.step(kDt);
    const float partly = rig.cam.viewport().z;
    ASSERT_GT(partly, 0.3f);
    ASSERT_LT(partly, 0.49f);
    rig.second->resize();
    EXPECT_FALSE(rig.second->isExpanded);
    EXPECT_EQ(rig.image.sprite, rig.small);
    rig.world.step(kDt);
    // A grow routine still running beside the shrink could widen the window in this frame.
    EXPECT_LE(rig.cam.viewport().z, partly) << "the grow routine no longer runs";
    ASSERT_GT(rig.settle(), 0);
    expectRect(rig.cam.viewport(), SecondaryCam::kSmall);
    // Another half second, in which a leftover routine would move the window again.
    for (int f = 0; f < 30; ++f)
        rig.world.step(kDt);
    expectRect(rig.cam.viewport(), SecondaryCam::kSmall);
}

TEST(SecondaryCam, TheButtonShowsWhileTheWindowDoes) {
    Rig rig;
    EXPECT_TRUE(rig.button.activeSelf());
    // The button is a separate object and no child of the window, so it does not go off just
    // because the window does.
    rig.window.setActive(false);
    EXPECT_FALSE(rig.button.activeSelf());
}

TEST(SecondaryCam, CountdownRunsOncePerSecondToZeroAndOnlyWhenSetBeforeEnabling) {
    // The first four times lie 0.1 s off a whole second, so a frame more or less does not matter:
    // 3 is still 3 after 0.9 s and 2 after 1.1 s. The 6 s case shows that the count stops at 0 and
    // does not go negative.
    struct Case {
        int levelTime;
        float after;
        int left;
    } cases[] = {{3, 0.9f, 3}, {3, 1.1f, 2}, {3, 2.1f, 1}, {3, 3.1f, 0}, {3, 6, 0}, {0, 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.levelTime << " after " << c.after);
        Rig rig(c.levelTime);
        for (float t = 0; t < c.after; t += kDt)
            rig.world.step(kDt);
        EXPECT_EQ(rig.second->levelTime, c.left);
        EXPECT_TRUE(rig.window.activeSelf()) << "reaching 0 changes nothing else";
    }
    // Set while enabled: nothing runs until the window is enabled again.
    Rig rig;
    rig.second->setLevelTimer(2);
    // 200 frames are 3.3 s, enough to use up both seconds if a countdown were running.
    for (int f = 0; f < 200; ++f)
        rig.world.step(kDt);
    EXPECT_EQ(rig.second->levelTime, 2);
    // Going off and on again starts the countdown; the 80 frames after it, 1.33 s, take one second
    // from the 2.
    rig.window.setActive(false);
    rig.window.setActive(true);
    for (int f = 0; f < 80; ++f)
        rig.world.step(kDt);
    EXPECT_EQ(rig.second->levelTime, 1);
}

}  // namespace
