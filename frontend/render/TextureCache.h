#pragma once
#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

namespace engine {
class AssetCache;
class Log;
class Material;
struct TextureImage;
}  // namespace engine

/// GL textures of content images (PNG, JPEG... through stb_image), loaded on first use and kept
/// for the renderer's life, and the images that came inside model files, uploaded once each
/// (and kept alive as long as their texture), decoded only for the upload. A missing or bad
/// image is reported once and drawn white.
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
    /// The texture a material draws with: its model image, its texture file, or white.
    GLuint get(const engine::Material& material, engine::Log* log);
    GLuint white() const { return white_; }
    /// A texture from RGBA8 pixels, rows bottom first.
    static GLuint upload(const unsigned char* rgba, int width, int height, bool mipmaps);

private:
    GLuint load(const std::string& contentPath, engine::Log* log);

    const engine::AssetCache& assets_;
    GLuint white_ = 0;
    std::unordered_map<std::string, GLuint> textures_;
    std::unordered_map<const engine::TextureImage*,
                       std::pair<std::shared_ptr<const engine::TextureImage>, GLuint>>
        images_;
};
