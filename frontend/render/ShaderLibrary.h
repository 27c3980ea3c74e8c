#pragma once
#include <array>
#include <filesystem>
#include <string>

#include "frontend/render/ShaderProgram.h"
#include "frontend/render/ShaderSource.h"

/// The renderer's programs, built from the files in the shader folder.
class ShaderLibrary {
public:
    enum Program { Lit, Unlit, Particle, Ui, kProgramCount };
    struct Files {
        const char* name;
        const char* vertex;
        const char* fragment;
    };
    static constexpr std::array<Files, kProgramCount> kFiles{{
        {"lit", "mesh.vert", "lit.frag"},
        {"unlit", "mesh.vert", "unlit.frag"},
        {"particle", "particle.vert", "particle.frag"},
        {"ui", "ui.vert", "ui.frag"},
    }};

    /// Builds every program; false with `error` on the first that fails. Needs a current context.
    bool load(const std::filesystem::path& folder, GlslDialect dialect, std::string& error);
    const ShaderProgram& program(Program p) const { return programs_[p]; }

    /// The shader folder: $TIPTOE_SHADERS, next to the program, or the source tree.
    static std::filesystem::path defaultFolder(const std::filesystem::path& programDir = {});

private:
    std::array<ShaderProgram, kProgramCount> programs_;
};
