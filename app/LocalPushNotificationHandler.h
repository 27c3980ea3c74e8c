#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/services/Notification.h"

namespace engine {
class World;
}

/// Scheduling shortcuts over the world's local notification service; nothing in play calls
/// them, they are there for content and tools.
class LocalPushNotificationHandler {
public:
    /// A notification with the application's icon; every argument passed on as given.
    static void DefaultNotification(engine::World& world, double delay, const std::string& Title,
                                    const std::string& Msg, engine::Color smallIconColer,
                                    engine::NotificationIcon notificationIconSmall);
    /// A notification from a full record with a random identifier in [0, 2147483647): sound,
    /// vibration and light on, the heart icon in green (0, 0.5, 0) and the large icon
    /// "app_icon", whatever the flags, icon and colour passed say.
    static void ScheduleCustom(engine::World& world, double delay, const std::string& Title,
                               const std::string& Msg, bool sound, bool viberate, bool light,
                               engine::NotificationIcon notificationIconSmall,
                               engine::Color smallIconColer, const std::string& ticker);
    static void CancelAll(engine::World& world);
};
