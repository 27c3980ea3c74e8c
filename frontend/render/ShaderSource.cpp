/*
 * Assembles GLSL source text: load reads a file and puts the dialect's version line in front, and
 * withDefines inserts more text behind that line, which has to stay first for GLSL.
 */
#include "frontend/render/ShaderSource.h"

#include "engine/core/BoundedFile.h"

std::string_view ShaderSource::versionLine(GlslDialect dialect) {
    return dialect == GlslDialect::Es300 ? "#version 300 es\n" : "#version 330 core\n";
}

std::string ShaderSource::withVersion(std::string_view body, GlslDialect dialect) {
    std::string out(versionLine(dialect));
    out += body;
    return out;
}

// defines should end in a newline, or its last line runs into the first line of the shader body.
std::string ShaderSource::withDefines(const std::string& source, std::string_view defines) {
    const size_t eol = source.find('\n');
    if (eol == std::string::npos) return source + "\n" + std::string(defines);
    std::string out = source.substr(0, eol + 1);
    out += defines;
    out += source.substr(eol + 1);
    return out;
}

std::optional<std::string> ShaderSource::load(const std::filesystem::path& file,
                                              GlslDialect dialect, std::string& error) {
    const auto text = engine::BoundedFile::read(file, engine::BoundedFile::Kind::Shader, error);
    if (!text) return std::nullopt;
    const std::string& body = *text;
    // rfind limited to position 0 matches only at the very start of the text.
    if (body.rfind("#version", 0) == 0) {
        error = file.string() + ": shader files carry no #version line; it is added at load";
        return std::nullopt;
    }
    return withVersion(body, dialect);
}
