// Where level 1 draws its mini-map (the only shipped level with map markers): at the common
// screen shapes it covers none of the controls, the hint and stamina bars, the pop-up messages
// or the lessons' prompts, so every button the player needs stays visible and tappable.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "frontend/render/GlRenderer.h"
#include "support/ScreenShapes.h"
#include "support/ShippedGame.h"

using namespace engine;

using screens::Screen;
using screens::show;

namespace {

class MiniMapLayout : public testing::TestWithParam<Screen> {};

TEST_P(MiniMapLayout, LevelOnesMapCoversNothingThePlayerNeeds) {
    const Vec2 screen = GetParam().pixels;
    ShippedGame game(1);
    ASSERT_EQ(game.error, "");
    game.world.system<UiSystem>().setScreenSize(screen);
    ASSERT_TRUE(game.skipAssistant());

    std::vector<std::pair<std::string, Rect>> taken;
    auto add = [&](const SceneObject& o) {
        auto* r = o.getComponent<RectTransform>();
        ASSERT_TRUE(r) << o.name();
        taken.emplace_back(o.name(), r->screenRect());
    };
    SceneObject* items = game.find("HUD/HUDITems");
    ASSERT_TRUE(items);
    for (const auto& child : items->children())
        if (child->getComponent<Button>() || child->getComponent<Joystick>()) add(*child);
    for (const char* path : {"HintManager/Hintbar", "HUD/HUDITems/StaminaBar", "HUD/AlertIndicator",
                             "HUD/HideMode", "HUD/Subtitles"})
        add(*game.find(path));
    SceneObject* lessons = game.inLevel("LevelCanvas/Lessons");
    ASSERT_TRUE(lessons && !lessons->children().empty());
    for (const auto& lesson : lessons->children())
        add(*lesson);

    const Rect map = GlRenderer::miniMapRect(screen, RenderSettings{});
    const Rect whole{Vec2(0), screen};
    EXPECT_TRUE(whole.contains(map.min) && whole.contains(map.max)) << show(map);
    for (const auto& [name, other] : taken)
        EXPECT_FALSE(screens::overlap(map, other))
            << "the map " << show(map) << " covers " << name << " " << show(other);
}

INSTANTIATE_TEST_SUITE_P(Shipped, MiniMapLayout, testing::ValuesIn(screens::kCommon),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
