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

namespace engine {

/// How a surface looks: a colour, an optional texture, the shader that draws it and named float
/// properties the shader reads ("_OutlineWidth"). A loaded material is shared by every renderer
/// that names it and is never changed; a renderer that needs its own values asks for its
/// material instance (MeshRenderer::materialInstance), which is a copy.
///
/// File format (JSON, every key optional):
///   { "shader": "outline", "color": [1, 0.5, 0, 1], "texture": "textures/wall.png",
///     "floats": { "_OutlineWidth": 0.02 } }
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
    std::string texture_;
    std::string shader_ = "standard";
    std::vector<std::pair<std::string, float>> floats_;
};

}  // namespace engine
