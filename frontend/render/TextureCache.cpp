/*
 * Turns content paths and materials into GL texture names, loading on the first request and
 * answering from a map after that. Both get() overloads fall back on white_ and store the result
 * even when loading failed, so a bad image is neither read nor logged again. init() has to run
 * before the first get(), because white_ is copied into the maps as it stands at that moment. The
 * GL calls, the destructor's included, need the context current.
 */
#include "frontend/render/TextureCache.h"

#include <stb_image.h>

#include <algorithm>
#include <vector>

#include "engine/data/Asset.h"
#include "engine/render/Material.h"
#include "engine/services/Log.h"

TextureCache::TextureCache(const engine::AssetCache& assets) : assets_(assets) {
    textures_.reserve(64);
}

TextureCache::~TextureCache() {
    // Failed entries hold white_ itself, so they are skipped here and it is deleted once at the
    // end.
    for (auto& [path, id] : textures_)
        if (id != white_) glDeleteTextures(1, &id);
    for (auto& [image, entry] : images_)
        if (entry.second != white_) glDeleteTextures(1, &entry.second);
    if (white_) glDeleteTextures(1, &white_);
}

void TextureCache::init() {
    const unsigned char pixel[4] = {255, 255, 255, 255};
    if (!white_) white_ = upload(pixel, 1, 1, false);
}

GLuint TextureCache::upload(const unsigned char* rgba, int width, int height, bool mipmaps) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // Without mipmaps the filter must not ask for them: GL's default minifying filter does, and
    // would leave a one-level texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    return id;
}

GLuint TextureCache::get(const std::string& contentPath, engine::Log* log) {
    if (contentPath.empty()) return white_;
    auto it = textures_.find(contentPath);
    if (it != textures_.end()) return it->second;
    const GLuint id = load(contentPath, log);
    textures_.emplace(contentPath, id);
    return id;
}

GLuint TextureCache::get(const engine::Material& material, engine::Log* log) {
    const auto& image = material.image();
    // A model image wins over the texture path, which is used only when there is none.
    if (!image) return get(material.texture(), log);
    auto it = images_.find(image.get());
    if (it != images_.end()) return it->second.second;
    // Decoded here, for the upload only: the pixels live on in the GPU copy alone. Model
    // images keep the file's rows top first, and models' texture coordinates count from the
    // top: uploaded as they are, the two agree.
    std::string error;
    const std::vector<uint8_t> rgba = image->decode(error);
    GLuint id = white_;
    if (rgba.empty()) {
        if (log) log->warning(error + "; drawing it white");
    } else {
        id = upload(rgba.data(), image->width, image->height, true);
    }
    // The key is a raw pointer, so the shared_ptr stored beside it keeps the image alive;
    // otherwise a new image at a freed address would find the old one's texture.
    images_.emplace(image.get(), std::make_pair(image, id));
    return id;
}

GLuint TextureCache::load(const std::string& contentPath, engine::Log* log) {
    std::string error;
    const auto file = assets_.resolve(contentPath, error);
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = file.empty() ? nullptr : stbi_load(file.c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        if (log) {
            // A reason from resolve() comes first; stb is asked only when there is none, and may
            // have none either.
            if (error.empty()) error = stbi_failure_reason() ? stbi_failure_reason() : "unreadable";
            log->warning("texture '" + contentPath + "' cannot be loaded (" + error +
                         "); drawing it white");
        }
        return white_;
    }
    // Image rows come top first; GL wants the bottom row first.
    const size_t row = static_cast<size_t>(w) * 4;
    // Rows swap in pairs up to the middle: with h = 5, rows 0 and 4, then 1 and 3, change places
    // and row 2 stays.
    for (int y = 0; y < h / 2; ++y)
        std::swap_ranges(pixels + static_cast<size_t>(y) * row,
                         pixels + static_cast<size_t>(y + 1) * row,
                         pixels + static_cast<size_t>(h - 1 - y) * row);
    const GLuint id = upload(pixels, w, h, true);
    stbi_image_free(pixels);
    return id;
}
