#pragma once
#include <array>
#include <filesystem>
#include <string>

#include "frontend/render/ShaderProgram.h"
#include "frontend/render/ShaderSource.h"

/// The renderer's programs, built from the files in the shader folder. Lit meshes have one
/// program per number of point and spot lights reaching a draw (the counts are compile-time
/// constants of the shader).
class ShaderLibrary {
public:
    static constexpr int kMaxPointLights = 4;
    static constexpr int kMaxSpotLights = 2;
    static constexpr int kLitVariants = (kMaxPointLights + 1) * (kMaxSpotLights + 1);
    /// Mesh programs: the lit variants first (see litIndex), then the unlit one.
    static constexpr int kUnlitMesh = kLitVariants;
    static constexpr int kMeshPrograms = kLitVariants + 1;

    enum Program { Particle, Ui, Depth, kOtherPrograms };

    /// Builds every program; false with `error` on the first that fails. Needs a current context.
    bool load(const std::filesystem::path& folder, GlslDialect dialect, std::string& error);
    const ShaderProgram& program(Program p) const { return others_[p]; }
    const ShaderProgram& mesh(int index) const { return meshes_[static_cast<size_t>(index)]; }
    static int litIndex(int points, int spots) { return points * (kMaxSpotLights + 1) + spots; }

    /// The shader folder: $TIPTOE_SHADERS, next to the program, or the source tree.
    static std::filesystem::path defaultFolder(const std::filesystem::path& programDir = {});

private:
    std::array<ShaderProgram, kMeshPrograms> meshes_;
    std::array<ShaderProgram, kOtherPrograms> others_;
};
