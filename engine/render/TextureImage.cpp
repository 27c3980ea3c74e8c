/*
 * Turns the stored image bytes into RGBA pixels through stb_image, reporting failure as an empty
 * result with error set.
 */
#include "engine/render/TextureImage.h"

#include <stb_image.h>

namespace engine {

std::vector<uint8_t> TextureImage::decode(std::string& error) const {
    std::vector<uint8_t> rgba;
    // stb_image takes the length as an int, so a larger size must not reach the cast.
    if (encoded.empty() || encoded.size() > static_cast<size_t>(INT32_MAX)) {
        error = name + ": the image holds no data";
        return rgba;
    }
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load_from_memory(encoded.data(), static_cast<int>(encoded.size()),
                                                  &w, &h, &channels, 4);
    if (!pixels || w != width || h != height) {
        error = name + ": the image cannot be decoded (" +
                (pixels ? std::string("its size changed")
                        : std::string(stbi_failure_reason() ? stbi_failure_reason() : "unknown")) +
                ")";
        stbi_image_free(pixels);
        return rgba;
    }
    // Four channels were requested whatever the file holds, so a 2 by 3 image gives 24 bytes.
    rgba.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(pixels);
    return rgba;
}

}  // namespace engine
