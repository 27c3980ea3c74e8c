// The tiptoe program: the desktop game, or the headless runner with --headless.
#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/GameComponents.h"
#include "engine/core/Engine.h"
#include "engine/runtime/FrameSystems.h"
#include "engine/store/DataDirectory.h"
#include "engine/store/KeyValueStore.h"
#include "frontend/DesktopApp.h"
#include "frontend/GameSession.h"
#include "frontend/HeadlessRunner.h"
#include "frontend/LoadBench.h"
#include "frontend/OffscreenRunner.h"
#include "frontend/Options.h"
#include "frontend/render/ShaderLibrary.h"
#include "tools/contentcheck/ContentChecker.h"
#include "tools/replay/ReplayFile.h"

namespace {

std::filesystem::path contentFolder(const Options& o, const char* argv0) {
    if (o.contentDir) return *o.contentDir;
    // Next to the program (an installed game), else the source tree it was built from.
    const auto beside = std::filesystem::path(argv0).parent_path() / "content";
    if (std::filesystem::is_directory(beside)) return beside;
    return TIPTOE_CONTENT_DIR;
}

/// Every problem of the content folder on stderr, the count and the time on stdout.
int checkContent(const std::filesystem::path& root) {
    const auto begin = std::chrono::steady_clock::now();
    const ContentChecker::Report report = ContentChecker::check(root);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    for (const std::string& p : report.problems)
        std::cerr << p << "\n";
    std::cout << "checked " << report.files << " files in " << root.string() << " in "
              << static_cast<int>(ms + 0.5) << " ms: " << report.problems.size()
              << (report.problems.size() == 1 ? " problem" : " problems") << "\n";
    return report.ok() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = Options::parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::cerr << "tiptoe: " << error << "\n" << Options::usage();
        return 2;
    }
    if (options->help) {
        std::cout << Options::usage();
        return 0;
    }
    // A replay starts its run the way the recorded one started.
    std::optional<ReplayFile> replay;
    Options run = *options;
    if (options->replay) {
        replay = ReplayFile::read(*options->replay, error);
        if (!replay) {
            std::cerr << "tiptoe: " << error << "\n";
            return 2;
        }
        run.seed = replay->start.seed;
        run.level = replay->start.level;
        run.survival = replay->start.survival;
        run.splash = replay->start.splash;
        if (!run.contentDir) run.contentDir = replay->start.contentDir;
        if (run.contentDir && !std::filesystem::is_directory(*run.contentDir)) {
            std::cerr << "tiptoe: " << *options->replay << ": the content folder "
                      << *run.contentDir << " of the replay is not a folder\n";
            return 2;
        }
    }
    options = run;

    if (options->checkContent)
        return checkContent(options->checkContent->empty()
                                ? contentFolder(*options, argv[0])
                                : std::filesystem::path(*options->checkContent));

    // The program's one engine: every world it makes shares its registry, assets and store.
    engine::Engine engine(engine::frameSystems());
    engine.assets().setRoot(contentFolder(*options, argv[0]));
    registerGameComponents(engine.registry());
    GameSession::resetStatics(*options);

    std::vector<std::string> warnings;
    const auto dir =
        options->dataDir ? std::optional<std::filesystem::path>(*options->dataDir) : std::nullopt;
    engine.useStore(engine::KeyValueStore::open(engine::progressStoreFile(dir), &warnings));
    // Navigation bakes are kept beside the player's data and read back by later loads.
    if (const auto data = engine::dataDirectory(dir); !data.empty())
        engine.setCacheFolder(data / "cache");
    for (const auto& w : warnings)
        std::cerr << "warning: " << w << "\n";

    const auto programDir = std::filesystem::path(argv[0]).parent_path();
    if (options->benchLoad)
        return LoadBench(*options, contentFolder(*options, argv[0])).run(std::cout, std::cerr);
    if (options->benchRender)
        return OffscreenRunner(engine, *options, ShaderLibrary::defaultFolder(programDir))
            .bench(std::cout, std::cerr);
    if (options->headless && options->screenshot)
        return OffscreenRunner(engine, *options, ShaderLibrary::defaultFolder(programDir))
            .screenshot(std::cout, std::cerr);
    // Plain headless runs stay free of any GL or window system.
    if (options->headless)
        return HeadlessRunner(engine, *options, replay ? &*replay : nullptr)
            .run(std::cout, std::cerr);
    return DesktopApp(engine, *options, ShaderLibrary::defaultFolder(programDir),
                      replay ? &*replay : nullptr)
        .run(std::cout, std::cerr);
}
