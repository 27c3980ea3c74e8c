#pragma once
#include <string>

#include "engine/core/WorldSystem.h"
#include "engine/services/NullNotifications.h"

namespace engine {

/// Local notifications of one world: world.system<NotificationService>(). No per-frame work.
class NotificationService : public WorldSystem {
public:
    explicit NotificationService(World& world) : WorldSystem(world) {}

    /// Schedules a notification with the application's own icon as the large icon and the
    /// service's default sound; returns the identifier given to it (unique in this run).
    int scheduleWithAppIcon(double delaySeconds, std::string title, std::string text,
                            Color smallIconColor, NotificationIcon smallIcon);
    /// Schedules the record as given, its identifier included; returns that identifier.
    int schedule(Notification notification);
    /// Cancels every notification this application has scheduled.
    void cancelAll() { backend_->cancelAll(); }

    /// Not owned; it must outlive this service or be replaced first. Null restores the built-in
    /// backend, which drops every notification.
    void setBackend(NotificationBackend* backend) { backend_ = backend ? backend : &none_; }
    NotificationBackend& backend() const { return *backend_; }

private:
    NullNotifications none_;
    NotificationBackend* backend_ = &none_;
    int nextId_ = 1;
};

}  // namespace engine
