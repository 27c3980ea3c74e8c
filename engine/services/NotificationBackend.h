#pragma once
#include "engine/services/Notification.h"

namespace engine {

/// The device's local notification service. Notifications it holds outlive the program; the
/// game only schedules and cancels them. Main thread only.
class NotificationBackend {
public:
    virtual ~NotificationBackend() = default;
    virtual void schedule(const Notification& notification) = 0;
    /// Cancels every notification this application has scheduled.
    virtual void cancelAll() = 0;
};

}  // namespace engine
