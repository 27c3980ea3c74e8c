#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// A picture a model file carries for its materials, kept as the file stores it (PNG, JPEG, ...)
/// with its size read from its header at load. It is decoded only where a GPU copy is made, and
/// the decoded pixels are not kept: a headless run never pays for them.
struct TextureImage {
    /// Names the image in messages: "<model file>#image<index>".
    std::string name;
    int width = 0;
    int height = 0;
    /// The image's bytes as the file holds them.
    std::vector<uint8_t> encoded;

    /// RGBA8 pixels, rows top first as stored in the image; empty, with `error` naming the
    /// image, when its data cannot be decoded or is not the size its header gave.
    std::vector<uint8_t> decode(std::string& error) const;
};

}  // namespace engine
