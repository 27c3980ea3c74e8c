#pragma once
#include <array>
#include <string>
#include <vector>

#include "core/SingeltonBase.h"
#include "engine/data/Description.h"

/// The reminders of a player who left: when the application is paused (sent to the
/// background, the pause panel, focus lost, quitting) it schedules four reminders, one, two,
/// three and seven days later; when it resumes it cancels every scheduled one. The instance
/// survives scene loads, so one serves the whole run; another copy a reloaded scene brings
/// along stays inert, so one set of reminders is pending at most.
class LocalNotification : public SingeltonBase<LocalNotification> {
public:
    /// The title of every reminder.
    std::string gameName = "Gloomy Violet Uncle Comet";
    /// Kept for the content; no reminder reads it.
    std::vector<std::string> levelsNotificationDetails;

    /// Seconds from leaving to each reminder, in scheduling order.
    static constexpr std::array<double, 4> kReminderDelays = {86400, 172800, 259200, 604800};

    void start() override;
    void onApplicationPause(bool paused) override;
    /// The reminder's message.
    std::string NotificationDetail() const;

    static void describe(engine::Description<LocalNotification>& d);
};
