/*
 * Measures level loading by repeating it in engines built from nothing, then prints nearest-rank
 * figures for the whole load and for each stage. Each chosen level goes through two series, first
 * with no cache folder and then with one named after this process, which is removed at the end or
 * on the first failure. A series makes one discarded load and then kRuns timed ones, and keeps a
 * row of times per stage name.
 */
#include "frontend/LoadBench.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <system_error>

#include "app/GameComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/LoadStages.h"
#include "engine/core/World.h"
#include "engine/runtime/FrameSystems.h"
#include "engine/scene/SceneManager.h"
#include "frontend/GameSession.h"

namespace {

/// One load's stages and its whole time, or false with the problem in `error`. `cache` is the
/// engine's cache folder (empty: none, every load bakes).
bool loadOnce(const Options& options, const std::filesystem::path& root,
              const std::filesystem::path& cache, engine::LoadStages& stages, double& totalMs,
              std::string& error) {
    // The engine and session are local, so the next load starts with new ones; building them is
    // not timed, as the clock starts further down.
    engine::Engine engine(engine::frameSystems());
    engine.assets().setRoot(root);
    engine.setCacheFolder(cache);
    registerGameComponents(engine.registry());
    GameSession session(engine, options);
    session.world().log().echoTo(nullptr);
    session.world().system<engine::SceneManager>().setLockstep(true);
    const engine::LoadStages::Recording recording(stages);
    const auto begin = engine::LoadStages::Clock::now();
    {
        // Inside it the scene's parse, the models, the level's copy and the physics are timed
        // as their own stages; what is left is waking the scene and the other starts.
        const engine::LoadStages::Scope stage("wake and start");
        if (!session.start(error)) return false;
    }
    {
        const engine::LoadStages::Scope stage("first frame");
        session.world().step();
    }
    // Read after both scopes have closed, so the total covers the start and the first frame.
    totalMs =
        std::chrono::duration<double, std::milli>(engine::LoadStages::Clock::now() - begin).count();
    return true;
}

// Takes a copy because it sorts; v must not be empty. With 25 values, p 50 gives rank ceil(12.5) =
// 13 and so v[12], p 0 gives rank 0, which is clamped to v[0], and p 100 gives v[24].
double nearestRank(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    const auto rank = static_cast<size_t>(std::ceil(p / 100.0 * static_cast<double>(v.size())));
    return v[rank == 0 ? 0 : rank - 1];
}

std::string figures(const std::vector<double>& v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "median %6.2f ms, min %6.2f ms, max %6.2f ms",
                  nearestRank(v, 50), nearestRank(v, 0), nearestRank(v, 100));
    return buf;
}

}  // namespace

bool LoadBench::series(int level, const std::filesystem::path& cache, const char* title,
                       std::ostream& out, std::ostream& err) const {
    Options o = options_;
    o.level = level;
    o.splash = false;
    std::vector<double> totals;
    std::vector<std::string> names;
    std::vector<std::vector<double>> perStage;
    // Counts to kRuns inclusive: 26 loads for 25 timed ones.
    for (int i = 0; i <= kRuns; ++i) {
        engine::LoadStages stages;
        double total = 0;
        std::string error;
        if (!loadOnce(o, root_, cache, stages, total, error)) {
            err << "tiptoe: level " << level << ": " << error << "\n";
            return false;
        }
        if (i == 0) continue;  // warms the file cache (and fills the bake cache)
        totals.push_back(total);
        for (const auto& s : stages.stages())
            if (std::find(names.begin(), names.end(), s.name) == names.end()) {
                names.push_back(s.name);
                // A stage first seen now gets zeros for the earlier timed loads, so its row stays
                // as long as totals. First seen in the third one, it starts with 2 zeros, and the
                // loop below adds this load's time.
                perStage.emplace_back(totals.size() - 1, 0.0);
            }
        for (size_t k = 0; k < names.size(); ++k)
            perStage[k].push_back(stages.ms(names[k]));
    }
    out << "bench-load: level " << level << ", " << title << ", " << kRuns
        << " loads, each in a fresh engine, from building the gameplay scene to its first frame "
           "stepped\n";
    out << "  whole load        " << figures(totals) << "\n";
    for (size_t k = 0; k < names.size(); ++k) {
        char label[32];
        std::snprintf(label, sizeof label, "  %-18s", names[k].c_str());
        out << label << figures(perStage[k]) << "\n";
    }
    return true;
}

int LoadBench::run(std::ostream& out, std::ostream& err) {
    const std::vector<int> levels =
        options_.level ? std::vector<int>{*options_.level} : std::vector<int>{1, 2};
    // A folder of its own, so the player's kept bakes are neither used nor touched.
    std::error_code ec;
    const std::filesystem::path cache = std::filesystem::temp_directory_path(ec) /
                                        ("tiptoe-bench-load-" + std::to_string(::getpid()));
    for (int level : levels) {
        // The second series runs only if the first succeeded.
        if (!series(level, {}, "every load baking its navigation", out, err) ||
            !series(level, cache, "the navigation bake kept from the first load", out, err)) {
            // This overload reports a failed removal in ec instead of throwing.
            std::filesystem::remove_all(cache, ec);
            return 1;
        }
    }
    std::filesystem::remove_all(cache, ec);
    return 0;
}
