/*
 * Keeps one copy of the settings between the disk and the world's settings service. The
 * constructor fills it from the file, attach() hands its player part to the service, and a change
 * the service reports comes back through save() to be merged and written.
 */
#include "frontend/platform/SettingsFile.h"

#include <ostream>
#include <string>
#include <vector>

#include "app/GameSettings.h"
#include "engine/core/World.h"
#include "engine/services/SettingsService.h"

SettingsFile::SettingsFile(std::filesystem::path file, std::ostream& err)
    : file_(std::move(file)), err_(err) {
    std::vector<std::string> warnings;
    settings_ = Settings::load(file_, warnings);
    for (const std::string& w : warnings)
        err_ << "warning: " << w << "\n";
    damaged_ = !warnings.empty();
}

SettingsFile::~SettingsFile() {
    detach();
}

void SettingsFile::attach(engine::World& world) {
    detach();
    world_ = &world;
    auto& service = world.system<engine::SettingsService>();
    // Loaded before the listener is added, so the file's own values do not come back as a change
    // to save.
    service.load(settings_.player());
    GameSettings::applyCurrent(world);
    listener_ = service.addListener([this](const engine::PlayerSettings& s) { save(s); });
}

void SettingsFile::detach() {
    if (world_) world_->system<engine::SettingsService>().removeListener(listener_);
    world_ = nullptr;
}

void SettingsFile::save(const engine::PlayerSettings& changed) {
    settings_.setPlayer(changed);
    if (file_.empty()) return;
    // The unreadable file must be out of the way before the write below replaces it. If the move
    // fails, damaged_ stays set and the next change tries again.
    if (damaged_) {
        std::filesystem::path kept = file_;
        kept += ".damaged";
        std::error_code ec;
        std::filesystem::rename(file_, kept, ec);
        if (ec) {
            err_ << "warning: " << file_.string() << " could not be read and cannot be moved to "
                 << kept.string() << " (" << ec.message() << "); the settings are not saved\n";
            return;
        }
        err_ << "warning: " << file_.string() << " could not be read; kept as " << kept.string()
             << " and a new settings file written\n";
        damaged_ = false;
    }
    std::string error;
    if (!settings_.save(file_, error)) err_ << "warning: " << error << "\n";
}
