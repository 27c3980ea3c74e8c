// The level maker's reload on a copy of the shipped content: a changed level file is what the
// restarted level shows; a broken one leaves the running level as it was, with the problems on
// a panel over the game, until a fixed file reloads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "core/Constant.h"
#include "core/LevelSpawner.h"
#include "engine/data/SceneLoader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "frontend/LevelReload.h"
#include "support/GameWorld.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class LevelReloadTest : public ::testing::Test {
protected:
    LevelReloadTest() {
        fs::copy(fs::path(TIPTOE_SOURCE_DIR) / "content", dir_.path(), fs::copy_options::recursive);
        world.assets().setRoot(dir_.path());
        Constant::ReplayLevel = 2;
        const engine::SceneLoader loader(world);
        auto built = loader.buildScene("scenes/GamePlay.json");
        EXPECT_TRUE(built.ok()) << built.error;
        loader.adopt(std::move(built));
        world.step(1.0f / 60);
    }

    fs::path level() const { return dir_.path() / "levels/level2.json"; }

    // The player's start mark of the level that runs now.
    engine::Vec3 playerStart() const {
        const auto* spawner = world.findObjectOfType<LevelSpawner>();
        const engine::SceneObject* mark =
            spawner && spawner->builtLevel()
                ? spawner->builtLevel()->object().findChild("PlayerStart")
                : nullptr;
        return mark ? mark->transform().position() : engine::Vec3(-999);
    }

    void movePlayerStart(float x) {
        json j = json::parse(std::ifstream(level()));
        for (auto& child : j["children"])
            if (child["name"] == "PlayerStart") child["position"] = {x, 0, -5};
        std::ofstream(level(), std::ios::trunc) << j.dump(1);
    }

    GameWorld world;
    TempDir dir_;
};

TEST_F(LevelReloadTest, AChangedLevelComesBackAndABrokenOneIsShownNotRun) {
    ASSERT_FLOAT_EQ(playerStart().x, -3);  // beside the entrance
    LevelReload reload(world);

    movePlayerStart(1.5f);
    EXPECT_TRUE(reload.reload());
    world.step(1.0f / 60);  // the scene changes at the frame's end, the level starts next frame
    world.step(1.0f / 60);
    EXPECT_FLOAT_EQ(playerStart().x, 1.5f);
    EXPECT_EQ(LevelSpawner::currentLevel, 2) << "the reload plays the same level";
    EXPECT_EQ(reload.overlay(), nullptr);

    // Two faults in the level file: both are listed, and level 2 as it was plays on.
    std::ifstream in(level());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"\"waitTime\"", "\"wait\""},
                                   {"\"hidePoint\": \"Props/", "\"hidePoint\": \"Nowhere/"}})
        text.replace(text.find(from), from.size(), to);
    std::ofstream(level(), std::ios::trunc) << text;
    EXPECT_FALSE(reload.reload());
    ASSERT_GE(reload.problems().size(), 2u);
    const engine::SceneObject* panel = reload.overlay();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->getComponent<engine::Canvas>(), nullptr);
    const auto* messages = panel->getComponentInChildren<engine::Text>(true);
    ASSERT_NE(messages, nullptr);
    EXPECT_NE(messages->text.find("field 'wait'"), std::string::npos) << messages->text;
    EXPECT_NE(messages->text.find("no object at path 'Nowhere/"), std::string::npos)
        << messages->text;
    for (int i = 0; i < 30; ++i)
        world.step(1.0f / 60);
    EXPECT_FLOAT_EQ(playerStart().x, 1.5f);
    EXPECT_NE(world.findObjectOfType<LevelSpawner>(), nullptr);
    EXPECT_NE(reload.overlay(), nullptr) << "the panel stays until a reload builds";

    movePlayerStart(-1.0f);  // the rewrite from parsed JSON keeps the faults: put them right
    std::ifstream again(level());
    text.assign((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>());
    again.close();
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"\"wait\"", "\"waitTime\""},
                                   {"\"Nowhere/", "\"Props/"}})
        while (text.find(from) != std::string::npos)
            text.replace(text.find(from), from.size(), to);
    std::ofstream(level(), std::ios::trunc) << text;
    EXPECT_TRUE(reload.reload()) << (reload.problems().empty() ? "" : reload.problems()[0]);
    world.step(1.0f / 60);
    world.step(1.0f / 60);
    EXPECT_EQ(reload.overlay(), nullptr);
    EXPECT_FLOAT_EQ(playerStart().x, -1.0f);
}

}  // namespace
