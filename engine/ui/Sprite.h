#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/data/Asset.h"

namespace engine {

/// A picture for UI images. Loading reads only the PNG header (width and height); the front
/// end loads the pixels itself from the same content path. Sprites can also be made in code.
class Sprite : public Asset {
public:
    Sprite(int width, int height) : width_(width), height_(height) {}
    int width() const { return width_; }
    int height() const { return height_; }

    static std::shared_ptr<Sprite> make(int width, int height) {
        return std::make_shared<Sprite>(width, height);
    }
    /// Null with `error` set when the file is missing or not a PNG.
    static std::shared_ptr<Sprite> loadAsset(const std::filesystem::path& file, std::string& error);

private:
    int width_;
    int height_;
};

}  // namespace engine
