// Leaving the game and coming back, in the shipped gameplay scene: the reminders it schedules
// and their cancelling, through a recording notification service.
#include "app/LocalNotification.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/LocalPushNotificationHandler.h"
#include "core/Constant.h"
#include "engine/core/World.h"
#include "engine/data/Asset.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/AppServices.h"
#include "engine/services/NotificationService.h"
#include "support/GameWorld.h"
#include "support/RecordingNotifications.h"

using namespace engine;

namespace {

// The source directory is compiled in, so the tests read the game's real content whatever
// directory they are run from.
const std::filesystem::path kContent = std::filesystem::path(TIPTOE_SOURCE_DIR) / "content";
const std::string kMessage = "Come Back! Its time to make fun of Neighbor";

struct ShippedGame {
    GameWorld world;
    RecordingNotifications device;
    // The content root and the recording backend are both in place before the first scene loads,
    // so the load finds its files and nothing scheduled along the way can bypass the recorder.
    explicit ShippedGame(const std::string& first = "GamePlay") {
        world.assets().setRoot(kContent);
        Constant::survivalMode = false;
        world.system<NotificationService>().setBackend(&device);
        load(first);
    }
    // Members are destroyed in reverse order, so the device goes before the world. Detaching it
    // here keeps the service from holding a pointer to a dead recorder while the world is torn
    // down.
    ~ShippedGame() { world.system<NotificationService>().setBackend(nullptr); }
    void load(const std::string& scene = "GamePlay") {
        world.system<SceneManager>().loadScene(scene);
        world.step();
        world.step();
    }
    void leave(bool away) { world.system<AppServices>().setPaused(away); }
};

// The reminders must be pending in order of delay: 1 day is 86400 seconds and 7 days are 604800. A
// wrong count ends this helper before the loop can index past the list, but the calling test
// carries on.
void expectReminders(const RecordingNotifications& device, const std::string& title) {
    ASSERT_EQ(device.pending().size(), 4u);
    const double days[] = {1, 2, 3, 7};
    for (size_t i = 0; i < 4; ++i) {
        const Notification& n = device.pending()[i];
        EXPECT_DOUBLE_EQ(n.delaySeconds, days[i] * 86400) << "reminder " << i + 1;
        EXPECT_EQ(n.title, title);
        EXPECT_EQ(n.text, kMessage);
        EXPECT_EQ(n.smallIcon, NotificationIcon::Message);
        EXPECT_EQ(n.smallIconColor, (Color{0, 0.6f, 1, 1}));
        EXPECT_EQ(n.largeIcon, "") << "the application's own icon";
    }
}

}  // namespace

TEST(LocalNotification, LeavingTheShippedGameSchedulesFourRemindersAndComingBackCancelsThem) {
    ShippedGame game;
    ASSERT_TRUE(LocalNotification::instanceOrNull()) << "the gameplay scene has its reminders";
    game.leave(true);
    expectReminders(game.device, "Tiptoe");

    game.leave(false);
    EXPECT_TRUE(game.device.pending().empty());
    // One cancel-all call clears the whole set; the reminders are not cancelled one by one.
    EXPECT_EQ(game.device.cancelAllCount(), 1);

    // A reloaded scene brings its own copy: still one set of four, and one reminders object.
    game.load();
    game.load();
    game.leave(true);
    expectReminders(game.device, "Tiptoe");
    // The running total is not reduced by cancelling: 4 from the first leave plus 4 from the
    // second. A scene copy that also scheduled on leaving would push it higher.
    EXPECT_EQ(game.device.scheduledCount(), 8);
    // The one that survives and the current scene's own, however many loads: copies in
    // reloaded scenes go with their scene.
    EXPECT_EQ(game.world.findObjectsOfType<LocalNotification>().size(), 2u);
}

TEST(LocalNotification, TheGameLeftFromTheSplashOrTheMenuRemindsToo) {
    {
        ShippedGame splash("Splash");
        splash.leave(true);
        expectReminders(splash.device, "Tiptoe");
    }
    ShippedGame game("Menu");
    game.leave(true);
    expectReminders(game.device, "Tiptoe");
    game.leave(false);
    // Passing through gameplay and back to the menu meets the reminders of several scenes, yet
    // leaving must still schedule a single set.
    game.load("GamePlay");
    game.load("Menu");
    game.leave(true);
    expectReminders(game.device, "Tiptoe");
}

TEST(LocalNotification, WithoutAConfiguredNameTheRemindersCarryTheDefaultTitle) {
    GameWorld world;
    RecordingNotifications device;
    world.system<NotificationService>().setBackend(&device);
    // Asked for with none in the scene, one is made.
    LocalNotification& reminders = LocalNotification::Instance(world);
    world.step();
    EXPECT_TRUE(reminders.object().survivesLoad());
    EXPECT_EQ(reminders.NotificationDetail(), kMessage);
    world.system<AppServices>().setPaused(true);
    expectReminders(device, "Gloomy Violet Uncle Comet");
    // The recorder is a local declared after the world and so dies first; it has to be detached
    // before the test returns.
    world.system<NotificationService>().setBackend(nullptr);
}

TEST(LocalPushNotificationHandler, ShortcutsPassOnOrFixTheRecord) {
    GameWorld world;
    RecordingNotifications device;
    world.system<NotificationService>().setBackend(&device);
    LocalPushNotificationHandler::DefaultNotification(world, 60, "T", "M", Color{1, 0, 0, 1},
                                                      NotificationIcon::Star);
    // The flags, icon and colour passed here differ from the values expected below on purpose.
    // That shows the shortcut keeps the title and ticker but puts its own sound, vibration,
    // lights, icon and colour into the record.
    LocalPushNotificationHandler::ScheduleCustom(world, 30, "T2", "M2", false, false, false,
                                                 NotificationIcon::Bell, Color{1, 1, 1, 1}, "tick");
    ASSERT_EQ(device.pending().size(), 2u);
    const Notification& plain = device.pending()[0];
    EXPECT_EQ(plain.smallIcon, NotificationIcon::Star);
    EXPECT_EQ(plain.smallIconColor, (Color{1, 0, 0, 1}));
    EXPECT_DOUBLE_EQ(plain.delaySeconds, 60);
    const Notification& custom = device.pending()[1];
    EXPECT_EQ(custom.title, "T2");
    EXPECT_EQ(custom.ticker, "tick");
    EXPECT_TRUE(custom.sound && custom.vibrate && custom.lights);
    EXPECT_EQ(custom.smallIcon, NotificationIcon::Heart);
    EXPECT_EQ(custom.smallIconColor, (Color{0, 0.5f, 0, 1}));
    EXPECT_EQ(custom.largeIcon, "app_icon");
    EXPECT_GE(custom.id, 0);
    LocalPushNotificationHandler::CancelAll(world);
    EXPECT_TRUE(device.pending().empty());
    world.system<NotificationService>().setBackend(nullptr);
}
