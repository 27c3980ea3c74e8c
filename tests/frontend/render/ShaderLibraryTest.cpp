// Every shader file compiles and links both as desktop GLSL 3.30 and as GLSL ES 3.00, so the
// same files serve the desktop and phones.
#include "frontend/render/ShaderLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "frontend/render/EglContext.h"
#include "support/RequireSystem.h"
#include "support/TempDir.h"

namespace {

// One test parameter: the context to open, the GLSL dialect to compile for in it, and a label for
// messages.
struct Dialect {
    EglContext::Api api;
    GlslDialect dialect;
    const char* name;
};

class ShaderLibraryTest : public ::testing::TestWithParam<Dialect> {};

}  // namespace

TEST_P(ShaderLibraryTest, CompilesEveryShaderFileAndLinksEveryProgram) {
    const Dialect d = GetParam();
    EglContext context;
    std::string error;
    if (!context.create(d.api, error)) SKIP_OR_FAIL(std::string(d.name) + ": " + error);

    const auto folder = ShaderLibrary::defaultFolder();
    // Files that light read the shared lighting code, put in front of them when built.
    std::ifstream lightingFile(folder / ShaderLibrary::kLightingFile);
    ASSERT_TRUE(lightingFile) << folder / ShaderLibrary::kLightingFile;
    const std::string lighting((std::istreambuf_iterator<char>(lightingFile)), {});
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const auto ext = entry.path().extension();
        if (ext != ".vert" && ext != ".frag") continue;
        ++files;
        const auto source = ShaderSource::load(entry.path(), d.dialect, error);
        ASSERT_TRUE(source) << error;
        // The call's text in the source marks a file that needs the lighting code; compiled
        // without it, lightAt would be undeclared and the shader would be rejected.
        const bool lights = source->find("lightAt(") != std::string::npos;
        const GLuint shader =
            ShaderProgram::compile(ext == ".vert" ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER,
                                   lights ? ShaderSource::withDefines(*source, lighting) : *source,
                                   entry.path().filename().string(), error);
        // Not an ASSERT, so one run lists every file that fails to compile.
        EXPECT_NE(shader, 0u) << d.name << ": " << error;
        if (shader) glDeleteShader(shader);
    }
    // Catches a wrong or empty folder, where the loop would compile nothing and report no failure.
    EXPECT_GE(files, 6) << "the shader folder " << folder;

    // The loop compiles each stage alone; linking also checks that what a vertex shader hands over
    // matches what its fragment shader reads.
    ShaderLibrary library;
    EXPECT_TRUE(library.load(folder, d.dialect, error)) << d.name << ": " << error;
}

INSTANTIATE_TEST_SUITE_P(
    Dialects, ShaderLibraryTest,
    ::testing::Values(Dialect{EglContext::Api::DesktopCore33, GlslDialect::Desktop330, "GLSL 330"},
                      Dialect{EglContext::Api::Gles3, GlslDialect::Es300, "GLSL ES 300"}),
    [](const auto& info) {
        // gtest allows only letters, digits and underscores in these names, so the label, which
        // has spaces, cannot be used here.
        return info.param.api == EglContext::Api::Gles3 ? "Es300" : "Desktop330";
    });

// GLSL accepts a single #version, ahead of all other code, so load refuses a file that brings one:
// here its 450 line would clash with the 300 es line the dialect calls for.
TEST(ShaderSource, AddsTheDialectsVersionLineAndRefusesFilesWithTheirOwn) {
    EXPECT_EQ(ShaderSource::withVersion("void main() {}", GlslDialect::Desktop330),
              "#version 330 core\nvoid main() {}");
    EXPECT_EQ(ShaderSource::withVersion("void main() {}", GlslDialect::Es300),
              "#version 300 es\nvoid main() {}");
    const TempDir dir;
    const auto file = dir.write("versioned.frag", "#version 450\nvoid main() {}\n");
    std::string error;
    EXPECT_FALSE(ShaderSource::load(file, GlslDialect::Es300, error));
    EXPECT_NE(error.find("#version"), std::string::npos) << error;
}
