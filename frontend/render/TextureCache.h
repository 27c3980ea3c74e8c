#pragma once
#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

namespace engine {
class AssetCache;
class Log;
}  // namespace engine

/// GL textures of content images (PNG, JPEG... through stb_image), loaded on first use and kept
/// for the renderer's life. A missing or bad image is reported once and drawn white.
class TextureCache {
public:
    /// Content paths resolve through `assets` (the rendered world's).
    explicit TextureCache(const engine::AssetCache& assets);
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;
    ~TextureCache();

    /// Creates the built-in white texture; needs a current context.
    void init();
    /// The texture of a content path; the white one for an empty path or a bad file.
    GLuint get(const std::string& contentPath, engine::Log* log);
    GLuint white() const { return white_; }
    /// A texture from RGBA8 pixels, rows bottom first.
    static GLuint upload(const unsigned char* rgba, int width, int height, bool mipmaps);

private:
    GLuint load(const std::string& contentPath, engine::Log* log);

    const engine::AssetCache& assets_;
    GLuint white_ = 0;
    std::unordered_map<std::string, GLuint> textures_;
};
