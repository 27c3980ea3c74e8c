#pragma once
// A throw-away content folder for loader tests: files written into it are what the world's
// asset cache and the loaders read.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/data/Asset.h"

struct ContentDir {
    std::filesystem::path root;

    explicit ContentDir(engine::AssetCache& assets) {
        static int counter = 0;
        root = std::filesystem::temp_directory_path() /
               ("tiptoe-content-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        assets.setRoot(root);
    }
    ~ContentDir() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    ContentDir(const ContentDir&) = delete;
    ContentDir& operator=(const ContentDir&) = delete;

    void write(const std::string& path, const std::string& text) const {
        const std::filesystem::path file = root / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
};
