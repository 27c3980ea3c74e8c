/*
 * Drives the notification service of a freshly built world against a recording backend, so that a
 * test can read back what the service handed over. Requests go in through the app-icon shorthand
 * or as a full record, and the returned id names the recorded entry. The backend is plugged in by
 * pointer and stays a local of the test; setting null brings back the built-in one, which drops
 * what it gets.
 */
#include "engine/runtime/FrameSystems.h"
#include "engine/services/NotificationService.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "support/RecordingNotifications.h"

using namespace engine;

namespace {

TEST(NotificationService, ScheduleWithAppIconRecordsEveryValue) {
    World world{frameSystems()};
    auto& service = world.system<NotificationService>();
    RecordingNotifications backend;
    service.setBackend(&backend);

    const Color blue{0, 0.6f, 1, 1};
    const int first =
        service.scheduleWithAppIcon(86400, "Title", "Come back", blue, NotificationIcon::Message);
    const int second =
        service.scheduleWithAppIcon(172800, "Title", "Again", blue, NotificationIcon::Bell);
    // The shorthand takes no id, so the service has to choose one, and two pending reminders must
    // be distinguishable by it.
    EXPECT_NE(first, second);

    ASSERT_EQ(backend.pending().size(), 2u);
    const Notification& n = backend.pending()[0];
    EXPECT_EQ(n.id, first);
    EXPECT_EQ(n.delaySeconds, 86400);
    EXPECT_EQ(n.title, "Title");
    EXPECT_EQ(n.text, "Come back");
    EXPECT_EQ(n.smallIcon, NotificationIcon::Message);
    EXPECT_EQ(n.smallIconColor, blue);
    EXPECT_TRUE(n.largeIcon.empty()) << "empty large icon means the application's icon";
    EXPECT_EQ(backend.pending()[1].delaySeconds, 172800);
    EXPECT_EQ(backend.pending()[1].smallIcon, NotificationIcon::Bell);
}

TEST(NotificationService, FullRecordIsPassedThroughAndCancelAllClears) {
    World world{frameSystems()};
    auto& service = world.system<NotificationService>();
    RecordingNotifications backend;
    service.setBackend(&backend);

    Notification n;
    n.id = 123456;
    n.delaySeconds = 5;
    n.title = "T";
    n.text = "M";
    n.ticker = "tick";
    n.sound = n.vibrate = n.lights = true;
    n.smallIcon = NotificationIcon::Heart;
    n.smallIconColor = {0, 0.5f, 0, 1};
    n.largeIcon = "app_icon";
    // A full record keeps the id its caller chose.
    EXPECT_EQ(service.schedule(n), 123456);
    ASSERT_EQ(backend.pending().size(), 1u);
    const Notification& got = backend.pending()[0];
    EXPECT_EQ(got.ticker, "tick");
    EXPECT_TRUE(got.vibrate && got.lights && got.sound);
    EXPECT_EQ(got.smallIcon, NotificationIcon::Heart);
    EXPECT_EQ(got.largeIcon, "app_icon");

    service.cancelAll();
    EXPECT_TRUE(backend.pending().empty());
    EXPECT_EQ(backend.cancelAllCount(), 1);
    // The counters are running totals: cancelling empties the pending list but does not take back
    // the one schedule.
    EXPECT_EQ(backend.scheduledCount(), 1);
}

TEST(NotificationService, NegativeDelayFiresNowWithAWarning) {
    World world{frameSystems()};
    auto& service = world.system<NotificationService>();
    RecordingNotifications recorder;
    service.setBackend(&recorder);
    service.scheduleWithAppIcon(-10, "Late", "x", Color::white(), NotificationIcon::Star);
    ASSERT_EQ(recorder.pending().size(), 1u);
    // A delay of -10 is raised to 0 and the notification still goes out; the log line names it by
    // its title.
    EXPECT_EQ(recorder.pending()[0].delaySeconds, 0);
    EXPECT_TRUE(world.log().contains("'Late' has a negative"));
}

TEST(NotificationService, BuiltInBackendDropsWhatItIsGiven) {
    World world{frameSystems()};
    auto& service = world.system<NotificationService>();
    RecordingNotifications plugged;
    service.setBackend(&plugged);
    // Plugging in a recorder first shows that null really replaces it; its counters must then stay
    // at zero.
    service.setBackend(nullptr);
    // The pointer form of dynamic_cast gives null on a mismatch, so this tests the backend's
    // actual type.
    EXPECT_NE(dynamic_cast<NullNotifications*>(&service.backend()), nullptr);
    service.scheduleWithAppIcon(60, "Gone", "x", Color::white(), NotificationIcon::Star);
    service.cancelAll();
    EXPECT_EQ(plugged.scheduledCount(), 0);
    EXPECT_EQ(plugged.cancelAllCount(), 0);
}

}  // namespace
