// The shipped gameplay scene's top of the screen, at the common screen shapes: the hint bar and
// the stamina bar under it keep clear of the second camera's window, small and grown, of each
// other and of the buttons up there; the window's button stays beside it; and every shipped hint
// fits its text box at a readable size. A shaking bar stays on the screen.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "player/HintManager.h"
#include "player/SecondaryCam.h"
#include "support/ScreenShapes.h"
#include "support/ShippedGame.h"

using namespace engine;

using screens::overlap;
using screens::Screen;
using screens::show;

namespace {

// Smallest hint text size that still reads well on a phone.
constexpr int kReadable = 18;

class HintBarLayout : public testing::TestWithParam<Screen> {};

TEST_P(HintBarLayout, TheBarsKeepClearOfTheSecondCameraWindowAndTheTopButtons) {
    const Vec2 screen = GetParam().pixels;
    for (int n : {1, 2}) {
        SCOPED_TRACE("level " + std::to_string(n));
        ShippedGame game(n);
        ASSERT_EQ(game.error, "");
        game.world.system<UiSystem>().setScreenSize(screen);
        ASSERT_TRUE(game.skipAssistant());
        auto rectOf = [&](const std::string& path) {
            SceneObject* o = game.find(path);
            auto* r = o ? o->getComponent<RectTransform>() : nullptr;
            EXPECT_TRUE(r) << path;
            return r ? r->screenRect() : Rect{};
        };
        const Rect bar = rectOf("HintManager/Hintbar");
        const Rect stamina = rectOf("HUD/HUDITems/StaminaBar");
        EXPECT_TRUE(game.find("HintManager/Hintbar")->activeInHierarchy());
        const Rect whole{Vec2(0), screen};
        EXPECT_TRUE(whole.contains(bar.min) && whole.contains(bar.max)) << show(bar);
        {
            // A later hint shakes the bar to draw the eye; it stays on the screen all the while.
            auto* hints = game.world.findObjectOfType<HintManager>();
            ASSERT_TRUE(hints);
            hints->UpdateHint();
            hints->UpdateHint();
            for (int frame = 0; frame < 40; ++frame) {
                game.world.step(ShippedGame::kDt);
                const Rect shaken = rectOf("HintManager/Hintbar");
                ASSERT_TRUE(whole.contains(shaken.min) && whole.contains(shaken.max))
                    << "frame " << frame << ": " << show(shaken);
            }
            EXPECT_EQ(show(rectOf("HintManager/Hintbar")), show(bar)) << "back at rest";
        }
        EXPECT_FALSE(overlap(bar, stamina)) << show(bar) << " " << show(stamina);
        for (const char* other : {"HUD/HUDITems/PauseButton", "HUD/HUDITems/HelpButton",
                                  "HUD/HUDITems/SecondCameraButton"})
            for (const Rect& mine : {bar, stamina})
                EXPECT_FALSE(overlap(mine, rectOf(other)))
                    << other << " " << show(rectOf(other)) << " " << show(mine);

        // Each of the level's hints in the bar's text box, at the size best fit picks.
        SceneObject* box = game.find("HintManager/Hintbar/HintText");
        auto* text = box ? box->getComponent<Text>() : nullptr;
        ASSERT_TRUE(text && game.level());
        const Vec2 room = box->getComponent<RectTransform>()->canvasRect().size();
        for (const std::string& hint : game.level()->Hints) {
            text->setText(hint);
            const int size = text->fontSizeUsed();
            EXPECT_GE(size, kReadable) << hint;
            EXPECT_TRUE(Text::fits(hint, size, room)) << hint;
        }
        if (n == 1) continue;

        auto* second = game.world.findObjectOfType<SecondaryCam>();
        ASSERT_TRUE(second && second->Cam);
        for (const Vec4 target : {SecondaryCam::kSmall, SecondaryCam::kLarge}) {
            if (target != SecondaryCam::kSmall) {
                ASSERT_TRUE(game.tapButton("HUD/HUDITems/SecondCameraButton"));
                game.seconds(2.1f);
            }
            const Vec4 v = second->Cam->viewport();
            ASSERT_EQ(v, target);
            const Rect window{Vec2(v.x, v.y) * screen, Vec2(v.x + v.z, v.y + v.w) * screen};
            EXPECT_FALSE(overlap(bar, window))
                << "window " << show(window) << ", bar " << show(bar);
            EXPECT_FALSE(overlap(stamina, window))
                << "window " << show(window) << ", stamina " << show(stamina);
            // Its button stays beside it, clear of the bars.
            const Rect button = rectOf("HUD/HUDITems/SecondCameraButton");
            for (const Rect& other : {window, bar, stamina})
                EXPECT_FALSE(overlap(button, other)) << show(button) << " " << show(other);
        }
    }
}

// The messages that pop up mid-level ("He has seen you!", the hiding panel, the door lesson)
// stay clear of the second camera's window, small and grown, of the hint bar and of every button
// and the joystick, so nothing the player must read or press is covered.
TEST_P(HintBarLayout, PopUpMessagesKeepClearOfTheWindowAndTheControls) {
    const Vec2 screen = GetParam().pixels;
    ShippedGame game(2);
    ASSERT_EQ(game.error, "");
    game.world.system<UiSystem>().setScreenSize(screen);
    ASSERT_TRUE(game.skipAssistant());
    auto rectOf = [&](const SceneObject& o) {
        auto* r = o.getComponent<RectTransform>();
        EXPECT_TRUE(r) << o.name();
        return r ? r->screenRect() : Rect{};
    };
    std::vector<std::pair<std::string, Rect>> taken;
    SceneObject* items = game.find("HUD/HUDITems");
    ASSERT_TRUE(items);
    for (const auto& child : items->children())
        if (child->getComponent<Button>() || child->getComponent<Joystick>())
            taken.emplace_back(child->name(), rectOf(*child));
    ASSERT_GE(taken.size(), 6u) << "the buttons and the joystick";
    taken.emplace_back("hint bar", rectOf(*game.find("HintManager/Hintbar")));
    for (const Vec4 v : {SecondaryCam::kSmall, SecondaryCam::kLarge})
        taken.emplace_back(v == SecondaryCam::kSmall ? "the small second camera window"
                                                     : "the grown second camera window",
                           Rect{Vec2(v.x, v.y) * screen, Vec2(v.x + v.z, v.y + v.w) * screen});

    // The window's button rides on its corner: where it stands once the window has grown.
    ASSERT_TRUE(game.tapButton("HUD/HUDITems/SecondCameraButton"));
    game.seconds(2.1f);
    taken.emplace_back("the grown window's button",
                       rectOf(*game.find("HUD/HUDITems/SecondCameraButton")));

    for (const char* message :
         {"HUD/AlertIndicator", "HUD/HideMode", "HUD/DoorOpenTutorialPanel/Message"}) {
        SceneObject* o = game.find(message);
        ASSERT_TRUE(o) << message;
        const Rect mine = rectOf(*o);
        const Rect whole{Vec2(0), screen};
        EXPECT_TRUE(whole.contains(mine.min) && whole.contains(mine.max)) << message;
        for (const auto& [name, other] : taken)
            EXPECT_FALSE(overlap(mine, other))
                << message << " " << show(mine) << " covers " << name << " " << show(other);
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, HintBarLayout, testing::ValuesIn(screens::kCommon),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
