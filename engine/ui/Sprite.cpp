/*
 * Checks a PNG's first 24 bytes, takes the width and height from them and makes the sprite without
 * decoding any pixels.
 */
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "engine/core/BoundedFile.h"

namespace engine {

namespace {
// PNG stores numbers with the highest byte first: 0, 0, 1, 0 is 256.
uint32_t bigEndian(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
}  // namespace

std::shared_ptr<Sprite> Sprite::loadAsset(const std::filesystem::path& file, std::string& error) {
    const auto bytes = BoundedFile::read(file, BoundedFile::Kind::Image, error);
    if (!bytes) return nullptr;
    // Signature (8), then the IHDR chunk: length (4), type (4), width (4), height (4).
    std::array<unsigned char, 24> head{};
    // A file shorter than 24 bytes leaves zeros in the rest of head, and the size test below
    // rejects it.
    std::memcpy(head.data(), bytes->data(), std::min(head.size(), bytes->size()));
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes->size() < head.size() || std::memcmp(head.data(), kSignature, 8) != 0) {
        error = "sprite '" + file.string() + "' is not a PNG file";
        return nullptr;
    }
    // The chunk type follows the 8 signature bytes and the 4 length bytes, hence offset 12.
    if (std::memcmp(head.data() + 12, "IHDR", 4) != 0) {
        error = "sprite '" + file.string() + "' has no PNG header chunk";
        return nullptr;
    }
    const uint32_t w = bigEndian(head.data() + 16);
    const uint32_t h = bigEndian(head.data() + 20);
    // PNG limits sizes to 2^31 - 1; zero is invalid.
    if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) {
        error = "sprite '" + file.string() + "' has an invalid size";
        return nullptr;
    }
    // The limit above also keeps both casts within int.
    return make(static_cast<int>(w), static_cast<int>(h));
}

}  // namespace engine
