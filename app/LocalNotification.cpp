/*
 * Turns the application's pause and resume into scheduling and cancelling reminders through the
 * world's notification service.
 */
#include "app/LocalNotification.h"

#include "engine/services/NotificationService.h"

void LocalNotification::start() {
    // Only the instance outlives its scene; a copy in a reloaded scene goes with that scene.
    if (isInstance()) object().setSurvivesLoad(true);
}

void LocalNotification::onApplicationPause(bool paused) {
    // Checked before either branch, so a copy neither schedules a second set nor cancels the
    // instance's.
    if (&Instance(world()) != this) return;
    auto& notifications = world().system<engine::NotificationService>();
    if (!paused) {
        notifications.cancelAll();
        return;
    }
    // Delays count from the pause: leaving at noon on Monday gives reminders at noon on Tuesday,
    // Wednesday, Thursday and the next Monday.
    for (double delay : kReminderDelays)
        notifications.scheduleWithAppIcon(delay, gameName, NotificationDetail(),
                                          engine::Color{0, 0.6f, 1, 1},
                                          engine::NotificationIcon::Message);
}

std::string LocalNotification::NotificationDetail() const {
    return "Come Back! Its time to make fun of Neighbor";
}

void LocalNotification::describe(engine::Description<LocalNotification>& d) {
    d.field("gameName", &LocalNotification::gameName)
        .field("levelsNotificationDetails", &LocalNotification::levelsNotificationDetails);
}
