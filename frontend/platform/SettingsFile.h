#pragma once
#include <cstdint>
#include <filesystem>
#include <iosfwd>

#include "frontend/platform/Settings.h"

namespace engine {
class World;
}

/// The settings file of one run, tied to the world's settings service: attach() hands the
/// file's settings to the game and from then on saves every change the settings panel makes.
/// A file that could not be read whole is never overwritten silently: the first save moves it
/// aside to "<file>.damaged" and says so. An empty path reads the defaults and saves nothing.
class SettingsFile {
public:
    /// Reads `file`; its warnings go to `err`.
    SettingsFile(std::filesystem::path file, std::ostream& err);
    ~SettingsFile();
    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;

    const Settings& settings() const { return settings_; }
    const std::filesystem::path& file() const { return file_; }
    /// The file was there but could not be read whole.
    bool damaged() const { return damaged_; }

    /// Gives the world the player's settings, applied at once, and saves its changes. One world
    /// at a time; attaching again moves to the new one.
    void attach(engine::World& world);
    void detach();

private:
    void save(const engine::PlayerSettings& changed);

    std::filesystem::path file_;
    std::ostream& err_;
    Settings settings_;
    bool damaged_ = false;
    engine::World* world_ = nullptr;
    uint32_t listener_ = 0;
};
