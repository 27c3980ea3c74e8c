/*
 * Reads the shader texts from a folder and turns them into linked GL programs, some at once and
 * the per-pixel lit ones on demand. load reads every file before it builds anything, and keeps the
 * three texts that buildLit needs later. mesh looks up a mesh program and calls buildLit first for
 * a per-pixel variant not yet tried, so load must come before it and a GL context must be current.
 * built_ records which variants have been tried since the last load.
 */
#include "frontend/render/ShaderLibrary.h"

#include <cstdlib>

#include "engine/core/BoundedFile.h"

namespace {

// The text ends in a newline because more source is appended right behind it. lightDefines(2, 1)
// sets POINT_LIGHTS to 2 and SPOT_LIGHTS to 1.
std::string lightDefines(int points, int spots) {
    return "#define POINT_LIGHTS " + std::to_string(points) + "\n#define SPOT_LIGHTS " +
           std::to_string(spots) + "\n";
}

}  // namespace

bool ShaderLibrary::load(const std::filesystem::path& folder, GlslDialect dialect,
                         std::string& error) {
    auto read = [&](const char* file, std::string& out) {
        auto text = ShaderSource::load(folder / file, dialect, error);
        if (!text) return false;
        out = std::move(*text);
        return true;
    };
    std::string meshVert, lit, vertexLit, unlit, depth, particleVert, particleFrag, uiVert, uiFrag,
        upscaleVert, upscaleFrag;
    // The chain stops at the first file that fails, so error holds that file's message; no member
    // has been changed yet.
    if (!read("mesh.vert", meshVert) || !read("lit.frag", lit) ||
        !read("vertexlit.frag", vertexLit) || !read("unlit.frag", unlit) ||
        !read("depth.frag", depth) || !read("particle.vert", particleVert) ||
        !read("particle.frag", particleFrag) || !read("ui.vert", uiVert) ||
        !read("ui.frag", uiFrag) || !read("upscale.vert", upscaleVert) ||
        !read("upscale.frag", upscaleFrag))
        return false;
    // Read without adding a version line, since this text is spliced in behind the one each stage
    // already has.
    const auto lighting =
        engine::BoundedFile::read(folder / kLightingFile, engine::BoundedFile::Kind::Shader, error);
    if (!lighting) return false;

    // The per-pixel variants are built when first drawn with (a renderer lighting per vertex
    // never builds them); the one with every light is built now, so a bad shader fails here.
    meshVert_ = meshVert;
    lit_ = lit;
    lighting_ = *lighting;
    // A second load must not keep variants built from the earlier texts.
    built_.fill(false);
    if (!buildLit(kMaxPointLights, kMaxSpotLights, error)) return false;
    // The macros stand before the lighting text so that they are in effect when it is
    // preprocessed. Here only the vertex stage receives that text.
    const std::string vertexLitDefines = "#define VERTEX_LIGHTING\n" +
                                         lightDefines(kVertexPointLights, kVertexSpotLights) +
                                         *lighting;
    const std::string vertexLitVert = ShaderSource::withDefines(meshVert, vertexLitDefines);
    const std::string texturedVertexLitVert =
        ShaderSource::withDefines(meshVert, "#define TEXTURED\n" + vertexLitDefines);
    return meshes_[kUnlitMesh].build("unlit", meshVert, unlit, error) &&
           meshes_[kVertexLit].build("lit per vertex", vertexLitVert, vertexLit, error) &&
           meshes_[kVertexLitTextured].build(
               "lit per vertex, textured", texturedVertexLitVert,
               ShaderSource::withDefines(vertexLit, "#define TEXTURED\n"), error) &&
           others_[Particle].build("particle", particleVert, particleFrag, error) &&
           others_[UiImage].build("ui image", uiVert, uiFrag, error) &&
           others_[UiText].build("ui text", uiVert,
                                 ShaderSource::withDefines(uiFrag, "#define TEXT\n"), error) &&
           others_[UiShape].build("ui shape", uiVert,
                                  ShaderSource::withDefines(uiFrag, "#define SHAPE\n"), error) &&
           others_[UiFlat].build("ui flat", uiVert,
                                 ShaderSource::withDefines(uiFrag, "#define FLAT\n"), error) &&
           others_[Depth].build("depth", meshVert, depth, error) &&
           others_[Upscale].build("upscale", upscaleVert, upscaleFrag, error);
}

// Marks the variant before trying it, so a failed build is not repeated on every draw but waits
// for the next load.
bool ShaderLibrary::buildLit(int points, int spots, std::string& error) const {
    const auto at = static_cast<size_t>(litIndex(points, spots));
    built_[at] = true;
    const std::string name =
        "lit (" + std::to_string(points) + " point, " + std::to_string(spots) + " spot)";
    return meshes_[at].build(
        name, meshVert_, ShaderSource::withDefines(lit_, lightDefines(points, spots) + lighting_),
        error);
}

const ShaderProgram& ShaderLibrary::mesh(int index) const {
    const auto at = static_cast<size_t>(index);
    if (index < kLitVariants && !built_[at]) {
        // The variant with every light built at load, every other one builds too.
        std::string error;
        // Undoes litIndex: with three spot counts per point count, index 7 is 7 / 3 = 2 points and
        // 7 % 3 = 1 spot.
        buildLit(index / (kMaxSpotLights + 1), index % (kMaxSpotLights + 1), error);
    }
    return meshes_[at];
}

// A non-empty environment variable wins without a check that the folder exists; the compiled-in
// path is the last resort.
std::filesystem::path ShaderLibrary::defaultFolder(const std::filesystem::path& programDir) {
    if (const char* env = std::getenv("TIPTOE_SHADERS"); env && *env) return env;
    if (!programDir.empty() && std::filesystem::is_directory(programDir / "shaders"))
        return programDir / "shaders";
    return TIPTOE_SHADER_DIR;
}
