#include "frontend/render/ShaderLibrary.h"

#include <cstdlib>

bool ShaderLibrary::load(const std::filesystem::path& folder, GlslDialect dialect,
                         std::string& error) {
    auto read = [&](const char* file, std::string& out) {
        auto text = ShaderSource::load(folder / file, dialect, error);
        if (!text) return false;
        out = std::move(*text);
        return true;
    };
    std::string meshVert, lit, unlit, depth, particleVert, particleFrag, uiVert, uiFrag;
    if (!read("mesh.vert", meshVert) || !read("lit.frag", lit) || !read("unlit.frag", unlit) ||
        !read("depth.frag", depth) || !read("particle.vert", particleVert) ||
        !read("particle.frag", particleFrag) || !read("ui.vert", uiVert) ||
        !read("ui.frag", uiFrag))
        return false;
    for (int p = 0; p <= kMaxPointLights; ++p)
        for (int s = 0; s <= kMaxSpotLights; ++s) {
            const std::string defines = "#define POINT_LIGHTS " + std::to_string(p) +
                                        "\n#define SPOT_LIGHTS " + std::to_string(s) + "\n";
            const std::string name =
                "lit (" + std::to_string(p) + " point, " + std::to_string(s) + " spot)";
            if (!meshes_[static_cast<size_t>(litIndex(p, s))].build(
                    name, meshVert, ShaderSource::withDefines(lit, defines), error))
                return false;
        }
    return meshes_[kUnlitMesh].build("unlit", meshVert, unlit, error) &&
           others_[Particle].build("particle", particleVert, particleFrag, error) &&
           others_[Ui].build("ui", uiVert, uiFrag, error) &&
           others_[Depth].build("depth", meshVert, depth, error);
}

std::filesystem::path ShaderLibrary::defaultFolder(const std::filesystem::path& programDir) {
    if (const char* env = std::getenv("TIPTOE_SHADERS"); env && *env) return env;
    if (!programDir.empty() && std::filesystem::is_directory(programDir / "shaders"))
        return programDir / "shaders";
    return TIPTOE_SHADER_DIR;
}
