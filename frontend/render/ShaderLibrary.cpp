#include "frontend/render/ShaderLibrary.h"

#include <cstdlib>

bool ShaderLibrary::load(const std::filesystem::path& folder, GlslDialect dialect,
                         std::string& error) {
    for (size_t i = 0; i < kFiles.size(); ++i) {
        const auto vs = ShaderSource::load(folder / kFiles[i].vertex, dialect, error);
        if (!vs) return false;
        const auto fs = ShaderSource::load(folder / kFiles[i].fragment, dialect, error);
        if (!fs) return false;
        if (!programs_[i].build(kFiles[i].name, *vs, *fs, error)) return false;
    }
    return true;
}

std::filesystem::path ShaderLibrary::defaultFolder(const std::filesystem::path& programDir) {
    if (const char* env = std::getenv("TIPTOE_SHADERS"); env && *env) return env;
    if (!programDir.empty() && std::filesystem::is_directory(programDir / "shaders"))
        return programDir / "shaders";
    return TIPTOE_SHADER_DIR;
}
