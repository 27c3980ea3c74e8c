#pragma once
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/services/NotificationBackend.h"
#include "frontend/platform/NotificationPresenter.h"

/// The program's local notifications. A desktop keeps no reminders for a program that has
/// ended, so they are held here: each one scheduled and each cancel is logged, and showDue(),
/// called every frame, hands those that have fallen due while the game runs to the presenter
/// (the desktop's notification service), or only logs them when there is none. Main thread
/// only.
class DesktopNotifications : public engine::NotificationBackend {
public:
    using Clock = std::chrono::steady_clock;
    struct Pending {
        engine::Notification notification;
        Clock::time_point due;
    };

    /// `say` takes the log lines; `presenter` (not owned, may be null) shows what falls due.
    DesktopNotifications(std::function<void(const std::string&)> say,
                         NotificationPresenter* presenter,
                         std::function<Clock::time_point()> now = &Clock::now);

    void schedule(const engine::Notification& notification) override;
    void cancelAll() override;
    /// Shows, then forgets, every reminder due by now, soonest first; how many fell due.
    int showDue();
    const std::vector<Pending>& pending() const { return pending_; }

private:
    std::function<void(const std::string&)> say_;
    NotificationPresenter* presenter_;
    std::function<Clock::time_point()> now_;
    std::vector<Pending> pending_;
};
