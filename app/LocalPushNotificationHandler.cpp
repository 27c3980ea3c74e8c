/*
 * Passes notifications on to the world's notification service, either straight from the caller's
 * arguments or as a record filled in here, and keeps no state of its own.
 */
#include "app/LocalPushNotificationHandler.h"

#include <limits>

#include "engine/core/World.h"
#include "engine/services/NotificationService.h"

void LocalPushNotificationHandler::DefaultNotification(
    engine::World& world, double delay, const std::string& Title, const std::string& Msg,
    engine::Color smallIconColer, engine::NotificationIcon notificationIconSmall) {
    world.system<engine::NotificationService>().scheduleWithAppIcon(
        delay, Title, Msg, smallIconColer, notificationIconSmall);
}

void LocalPushNotificationHandler::ScheduleCustom(engine::World& world, double delay,
                                                  const std::string& Title, const std::string& Msg,
                                                  bool, bool, bool, engine::NotificationIcon,
                                                  engine::Color, const std::string& ticker) {
    engine::Notification n;
    // The identifier is not handed back, so a caller has no way through this class to cancel one
    // notification alone.
    n.id = world.random().range(0, std::numeric_limits<int>::max());
    n.delaySeconds = delay;
    n.title = Title;
    n.text = Msg;
    n.ticker = ticker;
    n.sound = n.vibrate = n.lights = true;
    n.smallIcon = engine::NotificationIcon::Heart;
    n.smallIconColor = engine::Color{0, 0.5f, 0, 1};
    n.largeIcon = "app_icon";
    world.system<engine::NotificationService>().schedule(std::move(n));
}

// Reaches the reminders LocalNotification scheduled in the same world too, since both go through
// one service.
void LocalPushNotificationHandler::CancelAll(engine::World& world) {
    world.system<engine::NotificationService>().cancelAll();
}
