#pragma once
#include <vector>

#include "engine/services/NotificationBackend.h"

/// Keeps scheduled notifications in memory instead of handing them to a device, for tests to
/// read. cancelAll() empties pending().
class RecordingNotifications : public engine::NotificationBackend {
public:
    void schedule(const engine::Notification& notification) override {
        pending_.push_back(notification);
        ++scheduled_;
    }
    void cancelAll() override {
        pending_.clear();
        ++cancelAlls_;
    }
    /// Scheduled since the last cancelAll, in scheduling order.
    const std::vector<engine::Notification>& pending() const { return pending_; }
    int scheduledCount() const { return scheduled_; }
    int cancelAllCount() const { return cancelAlls_; }

private:
    std::vector<engine::Notification> pending_;
    int scheduled_ = 0;
    int cancelAlls_ = 0;
};
