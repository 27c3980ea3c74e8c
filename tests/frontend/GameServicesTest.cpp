// The program's services on the shipped gameplay scene: the analytics file in the data folder
// and the reminders of a player who leaves, by pausing or by quitting.
#include "frontend/GameServices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/Constant.h"
#include "engine/data/Asset.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/AppServices.h"
#include "frontend/platform/DesktopNotifications.h"
#include "frontend/platform/JsonLinesAnalytics.h"
#include "frontend/platform/Settings.h"
#include "support/GameWorld.h"
#include "support/TempDir.h"

namespace {

const std::filesystem::path kContent = std::filesystem::path(TIPTOE_SOURCE_DIR) / "content";

// The GamePlay scene from the shipped content, with options that point the data folder at a
// temporary one. data is declared before world, so the folder outlives the world.
struct ShippedGame {
    TempDir data;
    GameWorld world;
    Options options;
    std::ostringstream err;
    ShippedGame() {
        world.assets().setRoot(kContent);
        // A static that another test may have left set, so it is fixed before the scene loads.
        Constant::survivalMode = false;
        options.dataDir = data.path().string();
        world.system<engine::SceneManager>().loadScene("GamePlay");
        // Two steps: the scene changes at the end of the first frame and starts in the next.
        world.step();
        world.step();
    }
    std::filesystem::path analyticsFile() const {
        return data.path() / JsonLinesAnalytics::kFileName;
    }
};

}  // namespace

TEST(GameServices, PausingSchedulesTheRemindersResumingCancelsThemAndQuittingLeavesThemSet) {
    ShippedGame game;
    {
        // The end of this scope stands for quitting: what the log holds afterwards was written as
        // services was destroyed.
        GameServices services(game.world, game.options, Settings{}, false, game.err);
        auto& app = game.world.system<engine::AppServices>();
        app.setPaused(true);
        ASSERT_EQ(services.notifications().pending().size(), 4u);
        // The last reminder waits 7 * 24 * 3600 = 604800 seconds, one week.
        EXPECT_EQ(services.notifications().pending()[3].notification.delaySeconds, 604800);
        app.setPaused(false);
        EXPECT_TRUE(services.notifications().pending().empty());
        // Drops what pausing and resuming logged, so the count of 4 below covers the destructor's
        // lines alone.
        game.world.log().clear();
    }
    // Quitting is leaving: the reminders go to the log, as the program has no desktop service.
    EXPECT_EQ(game.world.log().count("scheduled in"), 4u);
    EXPECT_TRUE(game.world.log().contains(
        "scheduled in 604800 s: \"Tiptoe\": \"Come Back! Its time to make fun of Neighbor\""));
}

TEST(GameServices, DesignEventsGoToTheDataFolderUnlessTheSettingsTurnThemOff) {
    for (bool on : {true, false}) {
        ShippedGame game;
        Settings settings;
        settings.analytics = on;
        {
            GameServices services(game.world, game.options, settings, false, game.err);
            Constant::LogDesignEvent(game.world, "Level1:Tool1:Placed");
            // With analytics off there is no analytics object at all.
            EXPECT_EQ(services.analytics() != nullptr, on);
        }
        Constant::LogDesignEvent(game.world, "Level1:Tool1:Found");  // after the program left
        std::ifstream in(game.analyticsFile());
        // With analytics off the file does not exist, the stream fails to open and the text stays
        // empty.
        std::string all((std::istreambuf_iterator<char>(in)), {});
        // Position 1 is right after the opening brace, so "event" must be the first key of the
        // first line.
        if (on)
            EXPECT_EQ(all.find("\"event\":\"Level1:Tool1:Placed\""), 1u) << all;
        else
            EXPECT_FALSE(std::filesystem::exists(game.analyticsFile())) << all;
        EXPECT_EQ(all.find("Found"), std::string::npos);
    }
}
