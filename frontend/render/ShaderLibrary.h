#pragma once
#include <array>
#include <filesystem>
#include <string>

#include "frontend/render/ShaderProgram.h"
#include "frontend/render/ShaderSource.h"

/// The renderer's programs, built from the files in the shader folder; lighting.glsl is put in
/// front of the stages that light. Lit meshes lit per pixel have one program per number of
/// point and spot lights reaching a draw (the counts are compile-time constants of the shader);
/// lit per vertex, one program takes every light (unused slots are black) with or without a
/// texture. Per-pixel variants other than the one with every light are built when first used.
class ShaderLibrary {
public:
    static constexpr const char* kLightingFile = "lighting.glsl";
    static constexpr int kMaxPointLights = 4;
    static constexpr int kMaxSpotLights = 2;
    static constexpr int kVertexPointLights = 8;
    static constexpr int kVertexSpotLights = 4;
    static constexpr int kLitVariants = (kMaxPointLights + 1) * (kMaxSpotLights + 1);
    /// Mesh programs: the per-pixel variants first (see litIndex), then the unlit one, then
    /// the per-vertex ones without and with a texture.
    static constexpr int kUnlitMesh = kLitVariants;
    static constexpr int kVertexLit = kLitVariants + 1;
    static constexpr int kVertexLitTextured = kLitVariants + 2;
    static constexpr int kMeshPrograms = kLitVariants + 3;

    /// The UI programs follow UiBatch::Program's order from UiImage on.
    enum Program { Particle, Depth, Upscale, UiImage, UiText, UiShape, UiFlat, kOtherPrograms };

    /// Builds every program; false with `error` on the first that fails. Needs a current context.
    bool load(const std::filesystem::path& folder, GlslDialect dialect, std::string& error);
    const ShaderProgram& program(Program p) const { return others_[p]; }
    /// A mesh program; a per-pixel variant is built on its first call.
    const ShaderProgram& mesh(int index) const;
    static int litIndex(int points, int spots) { return points * (kMaxSpotLights + 1) + spots; }

    /// The shader folder: $TIPTOE_SHADERS, next to the program, or the source tree.
    static std::filesystem::path defaultFolder(const std::filesystem::path& programDir = {});

private:
    bool buildLit(int points, int spots, std::string& error) const;

    // Built on demand: compiled programs cost the driver memory (llvmpipe keeps each one's
    // machine code), and a renderer lighting per vertex draws with none of the per-pixel ones.
    mutable std::array<ShaderProgram, kMeshPrograms> meshes_;
    mutable std::array<bool, kLitVariants> built_{};
    std::string meshVert_, lit_, lighting_;
    std::array<ShaderProgram, kOtherPrograms> others_;
};
