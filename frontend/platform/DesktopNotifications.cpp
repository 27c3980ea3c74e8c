/*
 * Keeps scheduled reminders in memory and, at each showDue() call, takes out those whose time has
 * come and gives them to the presenter, or to the log when there is none. The due time is fixed on
 * the injected clock at scheduling, so later calls only compare against it.
 */
#include "frontend/platform/DesktopNotifications.h"

#include <algorithm>
#include <cmath>

namespace {

std::string describe(const engine::Notification& n) {
    return "\"" + n.title + "\": \"" + n.text + "\"";
}

}  // namespace

DesktopNotifications::DesktopNotifications(std::function<void(const std::string&)> say,
                                           NotificationPresenter* presenter,
                                           std::function<Clock::time_point()> now)
    : say_(std::move(say)), presenter_(presenter), now_(std::move(now)) {}

void DesktopNotifications::schedule(const engine::Notification& notification) {
    // The service has already turned bad delays into 0; a week fits any clock.
    const auto delay = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(notification.delaySeconds));
    // Ids are not compared, so scheduling the same id twice keeps two entries.
    pending_.push_back({notification, now_() + delay});
    say_("reminder " + std::to_string(notification.id) + " scheduled in " +
         std::to_string(std::llround(notification.delaySeconds)) + " s: " + describe(notification));
}

void DesktopNotifications::cancelAll() {
    say_("reminders cancelled (" + std::to_string(pending_.size()) + " pending)");
    pending_.clear();
}

int DesktopNotifications::showDue() {
    const auto now = now_();
    // Due entries leave pending_ before any is shown, so one the presenter fails to show is logged
    // and not tried again.
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->due <= now) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // Entries due at 5 s and 3 s, both found at 6 s, come out as 3, then 5; equal times keep their
    // scheduling order.
    std::stable_sort(due.begin(), due.end(),
                     [](const Pending& a, const Pending& b) { return a.due < b.due; });
    for (const Pending& p : due) {
        std::string error;
        if (!presenter_)
            say_("reminder " + std::to_string(p.notification.id) +
                 " due: " + describe(p.notification));
        else if (!presenter_->show(p.notification, error))
            say_("reminder " + std::to_string(p.notification.id) + " not shown (" + error +
                 "): " + describe(p.notification));
    }
    return static_cast<int>(due.size());
}
