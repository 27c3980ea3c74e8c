// The front end's readers (settings, shaders, the font, replays) go through BoundedFile: a FIFO, a
// device, a folder or a file over the cap is refused at once with a message naming the file.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/BoundedFile.h"
#include "frontend/ReplayFile.h"
#include "frontend/platform/Settings.h"
#include "frontend/render/FontAtlas.h"
#include "frontend/render/ShaderSource.h"
#include "support/HostileFiles.h"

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
        std::function<bool(const std::filesystem::path&, std::string&)> load;
    } readers[] = {
        {"settings", BoundedFile::limit(BoundedFile::Kind::Settings), settings},
        {"shader", BoundedFile::limit(BoundedFile::Kind::Shader), shader},
        {"font", BoundedFile::limit(BoundedFile::Kind::Font), font},
        {"replay", ReplayFile::kMaxFileBytes, replay},
    };
    for (const auto& r : readers) {
        const std::filesystem::path big = files.sized(r.limit + 1);
        const std::pair<std::filesystem::path, std::string> cases[] = {
            {files.fifo, "a pipe (FIFO)"},
            {files.zero, "a character device"},
            {files.folder, "a directory"},
            {big, "larger than the "},
        };
        for (const auto& [file, why] : cases) {
            std::string error;
            const auto ok = files.within([&] { return r.load(file, error); });
            ASSERT_TRUE(ok.has_value()) << r.reader << " blocked on " << file;
            EXPECT_FALSE(*ok) << r.reader << " " << file;
            EXPECT_NE(error.find(file.string() + ": " + why), std::string::npos)
                << r.reader << ": " << error;
        }
    }
}
