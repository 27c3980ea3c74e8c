#pragma once
// A throw-away content folder for loader tests: files written into it are what the world's
// asset cache and the loaders read.
#include <filesystem>
#include <string>

#include "engine/data/Asset.h"
#include "support/TempDir.h"

struct ContentDir {
    TempDir dir;

    explicit ContentDir(engine::AssetCache& assets) { assets.setRoot(dir.path()); }
    ContentDir(const ContentDir&) = delete;
    ContentDir& operator=(const ContentDir&) = delete;

    void write(const std::string& path, const std::string& text) const { dir.write(path, text); }
};
