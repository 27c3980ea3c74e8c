#pragma once
#include <vector>

#include "engine/services/NotificationBackend.h"

namespace engine {

/// Keeps scheduled notifications in memory instead of handing them to a device (headless runs,
/// tests). cancelAll() empties pending().
class RecordingNotificationBackend : public NotificationBackend {
public:
    void schedule(const Notification& notification) override {
        pending_.push_back(notification);
        ++scheduled_;
    }
    void cancelAll() override {
        pending_.clear();
        ++cancelAlls_;
    }
    /// Scheduled since the last cancelAll, in scheduling order.
    const std::vector<Notification>& pending() const { return pending_; }
    int scheduledCount() const { return scheduled_; }
    int cancelAllCount() const { return cancelAlls_; }

private:
    std::vector<Notification> pending_;
    int scheduled_ = 0;
    int cancelAlls_ = 0;
};

}  // namespace engine
