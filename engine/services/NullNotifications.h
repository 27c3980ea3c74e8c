#pragma once
#include "engine/services/NotificationBackend.h"

namespace engine {

/// The game where the device has no local notification service (desktop and headless runs):
/// schedules and cancels are dropped.
class NullNotifications : public NotificationBackend {
public:
    void schedule(const Notification&) override {}
    void cancelAll() override {}
};

}  // namespace engine
