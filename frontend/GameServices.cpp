/*
 * Builds the backends for reminders and analytics and lends them to the world's services as raw
 * pointers, while this object keeps ownership. The world must therefore outlive it, and the
 * destructor takes the pointers back before the members are destroyed.
 */
#include "frontend/GameServices.h"

#include <optional>
#include <ostream>

#include "engine/core/World.h"
#include "engine/services/AnalyticsService.h"
#include "engine/services/AppServices.h"
#include "engine/services/NotificationService.h"
#include "engine/store/DataDirectory.h"
#include "frontend/platform/DesktopNotifications.h"
#include "frontend/platform/JsonLinesAnalytics.h"
#include "frontend/platform/LibnotifyPresenter.h"
#include "frontend/platform/Settings.h"

GameServices::GameServices(engine::World& world, const Options& options, const Settings& settings,
                           bool desktop, std::ostream& err,
                           std::function<void(const std::string&)> report)
    : world_(world) {
    if (desktop) {
        std::string why;
        presenter_ = LibnotifyPresenter::connect(why);
        if (!presenter_)
            world_.log().info("desktop notifications: " + why + "; reminders are only logged");
    }
    // The presenter may be null here, when desktop is off or the connection failed. It is passed
    // as a raw pointer, so presenter_ is declared before notifications_ and is destroyed after it.
    notifications_ = std::make_unique<DesktopNotifications>(
        [&world, report = std::move(report)](const std::string& line) {
            world.log().info(line);
            if (report) report(line);
        },
        presenter_.get());
    world_.system<engine::NotificationService>().setBackend(notifications_.get());

    // Reminders are already plugged in by now, so both early returns leave them working and only
    // analytics_ null.
    if (!settings.analytics) return;
    const auto dir = engine::dataDirectory(
        options.dataDir ? std::optional<std::filesystem::path>(*options.dataDir) : std::nullopt);
    if (dir.empty()) {
        world_.log().info("analytics: no data folder, so no analytics file");
        return;
    }
    analytics_ = std::make_unique<JsonLinesAnalytics>(dir / JsonLinesAnalytics::kFileName);
    analytics_->setErrorHandler(
        [&err](const std::string& message) { err << "warning: " << message << "\n"; });
    world_.system<engine::AnalyticsService>().setSink(analytics_.get());
}

GameServices::~GameServices() {
    // Must come first: whatever the game records or schedules on being paused still needs the sink
    // and backend in place.
    world_.system<engine::AppServices>().setPaused(true);
    world_.system<engine::AnalyticsService>().setSink(nullptr);
    world_.system<engine::NotificationService>().setBackend(nullptr);
}

void GameServices::frame() {
    notifications_->showDue();
}
