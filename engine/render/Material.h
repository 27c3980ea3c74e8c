#pragma once
#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/data/Asset.h"
#include "engine/render/TextureImage.h"

namespace engine {

/// How a surface looks: a colour, an optional texture, the shader that draws it and named float
/// properties the renderer reads ("_Emission"; "_Outline", the width in world units of the
/// outline drawn around the mesh in `outlineColor` while it is above 0). A loaded material is
/// shared by every renderer that names it and is never changed; a renderer that needs its own
/// values asks for its material instance (MeshRenderer::materialInstance), which is a copy.
///
/// File format (JSON, every key optional):
///   { "shader": "unlit", "color": [1, 0.5, 0, 1], "texture": "textures/wall.png",
///     "outlineColor": [1, 0.9, 0.3], "floats": { "_Outline": 0.02 } }
class Material : public Asset {
public:
    Material() = default;
    explicit Material(Color color) : color_(color) {}

    static std::shared_ptr<Material> loadAsset(const std::filesystem::path& file,
                                               std::string& error);
    /// Reads the JSON form above; `name` starts every error message.
    static std::shared_ptr<Material> fromJson(const nlohmann::json& json, std::string_view name,
                                              std::string& error);

    const Color& color() const { return color_; }
    void setColor(const Color& color) { color_ = color; }
    /// Content path of the texture; empty for none.
    const std::string& texture() const { return texture_; }
    void setTexture(std::string path) { texture_ = std::move(path); }
    /// Pixels that came inside a model file; drawn in place of `texture` when set.
    const std::shared_ptr<const TextureImage>& image() const { return image_; }
    void setImage(std::shared_ptr<const TextureImage> image) { image_ = std::move(image); }
    bool hasTexture() const { return image_ || !texture_.empty(); }
    /// The colour of the outline; opaque warm yellow unless set.
    const Color& outlineColor() const { return outlineColor_; }
    void setOutlineColor(const Color& color) { outlineColor_ = color; }
    const std::string& shader() const { return shader_; }
    void setShader(std::string name) { shader_ = std::move(name); }

    /// The named property, or `fallback` when it is not set.
    float getFloat(std::string_view name, float fallback = 0) const;
    bool hasFloat(std::string_view name) const;
    /// Setting an existing property does not allocate.
    void setFloat(std::string_view name, float value);
    const std::vector<std::pair<std::string, float>>& floats() const { return floats_; }

private:
    Color color_ = Color::white();
    Color outlineColor_{1, 0.85f, 0.25f, 1};
    std::string texture_;
    std::shared_ptr<const TextureImage> image_;
    std::string shader_ = "standard";
    std::vector<std::pair<std::string, float>> floats_;
};

}  // namespace engine
