#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// Decoded pixels a model file carries for its materials: RGBA8, rows top first as stored in
/// the image. The renderer uploads each once and keeps it as long as the image lives.
struct TextureImage {
    /// Names the image in messages: "<model file>#image<index>".
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

}  // namespace engine
