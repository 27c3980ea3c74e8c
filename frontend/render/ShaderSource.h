#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

/// The two GLSL dialects our shaders are written for. The files hold the common subset and no
/// version line; it is added when they are loaded.
enum class GlslDialect { Desktop330, Es300 };

/// Reads shader files and prefixes the dialect's version line.
class ShaderSource {
public:
    static std::string_view versionLine(GlslDialect dialect);
    static std::string withVersion(std::string_view body, GlslDialect dialect);
    /// A loaded source (version line first) with `defines` inserted right after that line.
    static std::string withDefines(const std::string& source, std::string_view defines);
    /// The file's text with the version line, or nothing with `error` naming the file.
    static std::optional<std::string> load(const std::filesystem::path& file, GlslDialect dialect,
                                           std::string& error);
};
