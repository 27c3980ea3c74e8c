// The front end's readers (settings, shaders, the font, replays) go through BoundedFile: a FIFO, a
// device, a folder or a file over the cap is refused at once with a message naming the file.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/BoundedFile.h"
#include "frontend/platform/Settings.h"
#include "frontend/render/FontAtlas.h"
#include "frontend/render/ShaderSource.h"
#include "support/HostileFiles.h"
#include "tools/replay/ReplayFile.h"

using engine::BoundedFile;

TEST(HostileFiles, FrontEndReadersRefuseThemAtOnce) {
    HostileFiles files;
    const auto settings = [](const std::filesystem::path& file, std::string& error) {
        std::vector<std::string> warnings;
        Settings::load(file, warnings);
        error = warnings.empty() ? "" : warnings[0];
        return warnings.empty();
    };
    const auto shader = [](const std::filesystem::path& file, std::string& error) {
        return ShaderSource::load(file, GlslDialect::Desktop330, error).has_value();
    };
    const auto font = [](const std::filesystem::path& file, std::string& error) {
        FontAtlas atlas;
        return atlas.load(file, error);
    };
    const auto replay = [](const std::filesystem::path& file, std::string& error) {
        return ReplayFile::read(file, error).has_value();
    };
    const struct {
        const char* reader;
        size_t limit;
        HostileFiles::Load load;
    } readers[] = {
        {"settings", BoundedFile::limit(BoundedFile::Kind::Settings), settings},
        {"shader", BoundedFile::limit(BoundedFile::Kind::Shader), shader},
        {"font", BoundedFile::limit(BoundedFile::Kind::Font), font},
        {"replay", ReplayFile::kMaxFileBytes, replay},
    };
    for (const auto& r : readers)
        files.expectRefused(r.reader, r.limit, r.load);
}
