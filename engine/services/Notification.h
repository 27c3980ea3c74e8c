#pragma once
#include <string>

#include "engine/core/Math.h"

namespace engine {

/// The small icons every local notification service offers.
enum class NotificationIcon { Bell, Clock, Event, Heart, Message, Star };

/// One local notification as handed to the device's notification service.
struct Notification {
    int id = 0;
    /// Seconds from the moment it is scheduled until it fires.
    double delaySeconds = 0;
    std::string title;
    std::string text;
    std::string ticker;
    bool sound = true;
    bool vibrate = false;
    bool lights = false;
    NotificationIcon smallIcon = NotificationIcon::Message;
    Color smallIconColor = Color::white();
    /// Name of an image resource; empty means the application's own icon.
    std::string largeIcon;
};

}  // namespace engine
