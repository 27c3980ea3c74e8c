#pragma once
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "frontend/Options.h"

namespace engine {
class World;
}
class DesktopNotifications;
class JsonLinesAnalytics;
class LibnotifyPresenter;
struct Settings;

/// The program's side of the game's services for one world: the analytics file in the data
/// folder (unless the settings turn it off) and the reminders, shown on the desktop through
/// its notification service when `desktop` and one answers, else logged. Leaving the program
/// is leaving the game: going away, this tells the game it is paused (which schedules the
/// reminders), then unplugs what it plugged in. Main thread only.
class GameServices {
public:
    /// `report`, when set, also gets each line about the reminders (a bot run's report).
    GameServices(engine::World& world, const Options& options, const Settings& settings,
                 bool desktop, std::ostream& err,
                 std::function<void(const std::string&)> report = {});
    ~GameServices();
    GameServices(const GameServices&) = delete;
    GameServices& operator=(const GameServices&) = delete;

    /// Once a frame: shows the reminders that have fallen due.
    void frame();
    DesktopNotifications& notifications() { return *notifications_; }
    /// The analytics file's writer, or null when analytics are off or there is no data folder.
    JsonLinesAnalytics* analytics() { return analytics_.get(); }

private:
    engine::World& world_;
    std::unique_ptr<LibnotifyPresenter> presenter_;
    std::unique_ptr<DesktopNotifications> notifications_;
    std::unique_ptr<JsonLinesAnalytics> analytics_;
};
