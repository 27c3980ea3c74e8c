#pragma once
// A throw-away content folder for loader tests: files written into it are what the asset cache
// and the loaders read, and the cache starts empty.
#include <filesystem>
#include <string>

#include "engine/data/Asset.h"
#include "support/TempDir.h"

struct ContentDir {
    TempDir dir;

    ContentDir() {
        engine::AssetCache::global().clear();
        engine::AssetCache::global().setRoot(dir.path());
    }
    ~ContentDir() {
        engine::AssetCache::global().clear();
        engine::AssetCache::global().setRoot(".");
    }
    ContentDir(const ContentDir&) = delete;
    ContentDir& operator=(const ContentDir&) = delete;

    void write(const std::string& path, const std::string& text) const { dir.write(path, text); }
};
