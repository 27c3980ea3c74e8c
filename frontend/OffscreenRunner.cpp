#include "frontend/OffscreenRunner.h"

#include <chrono>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <sstream>
#include <vector>

#include "core/LevelSpawner.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneManager.h"
#include "frontend/FrameTimeStats.h"
#include "frontend/GameSession.h"
#include "frontend/ProcessMemory.h"
#include "frontend/ScriptedRun.h"
#include "frontend/render/OffscreenRenderer.h"
#include "frontend/render/PngWriter.h"
#include "frontend/render/StaticBatches.h"
#include "tools/bot/ScriptedPlayer.h"
#include "tools/replay/ReplayRecorder.h"

bool OffscreenRunner::begin(GameSession& session, OffscreenRenderer& offscreen,
                            std::ostream& err) const {
    session.world().log().echoTo(options_.logEcho(err));
    std::string error;
    if (!session.start(error)) {
        err << error << "\n";
        return false;
    }
    if (!offscreen.create(options_.width, options_.height, error) ||
        !offscreen.attach(session.world(), shaders_, error)) {
        err << "tiptoe: cannot render offscreen: " << error << "\n";
        return false;
    }
    if (options_.renderScale) offscreen.renderer()->settings().renderScale = *options_.renderScale;
    if (options_.lighting) offscreen.renderer()->settings().lighting = *options_.lighting;
    return true;
}

int OffscreenRunner::screenshot(std::ostream& out, std::ostream& err) {
    GameSession session(engine_, options_);
    OffscreenRenderer offscreen;
    std::string error;
    if (!begin(session, offscreen, err)) return 1;
    const int frames = options_.framesGiven ? options_.frames : 30;
    // With a bot script the picture is taken where the script has led by then: a panel, a
    // room, another scene.
    std::ostringstream botReports;
    ScriptedPlayer* bot = nullptr;
    if (options_.script) {
        auto* spawner = session.world().findObjectOfType<LevelSpawner>();
        if ((!spawner && !options_.startsAtSplash()) ||
            !(bot = ScriptedRun(options_).attach(session.world(), spawner, botReports, err))) {
            if (!spawner) err << "tiptoe: the gameplay scene has no LevelSpawner\n";
            return 1;
        }
    }
    // Recorded, the run builds its background scenes in lockstep so its replay matches it.
    std::optional<ReplayRecorder> recorder;
    if (options_.record) {
        session.world().system<engine::SceneManager>().setLockstep(true);
        recorder.emplace(*options_.record, GameSession::replayStart(options_));
        if (!recorder->attach(session.world(), error)) {
            err << "tiptoe: " << error << "\n";
            return 1;
        }
        // The reactions the bot stages are kept with the input.
        if (bot) bot->reacted = [r = &*recorder](const std::string& state) { r->react(state); };
    }
    session.world().runFrames(frames < 1 ? 1 : frames);
    if (recorder) recorder->finish();
    // Before the picture is read back and encoded: the memory of rendering, not of the file.
    if (options_.printMemory) out << ProcessMemory::peakLine() << "\n";
    std::vector<uint8_t> rgb;
    offscreen.readRgb(rgb);
    if (!PngWriter::write(*options_.screenshot, offscreen.width(), offscreen.height(), rgb,
                          error)) {
        err << "tiptoe: " << error << "\n";
        return 1;
    }
    out << "wrote " << *options_.screenshot << " (" << offscreen.width() << "x"
        << offscreen.height() << ", frame " << frames << ", "
        << offscreen.renderer()->lastDrawCalls() << " draw calls)\n";
    return 0;
}

int OffscreenRunner::bench(std::ostream& out, std::ostream& err) {
    GameSession session(engine_, options_);
    OffscreenRenderer offscreen;
    if (!begin(session, offscreen, err)) return 1;
    const int frames = options_.framesGiven ? options_.frames : 600;
    engine::World& world = session.world();
    // With a bot script the view walks where the script goes: through doors, rooms and chases.
    std::ostringstream botReports;
    if (options_.script) {
        auto* spawner = world.findObjectOfType<LevelSpawner>();
        if ((!spawner && !options_.startsAtSplash()) ||
            !ScriptedRun(options_).attach(world, spawner, botReports, err)) {
            if (!spawner) err << "tiptoe: the gameplay scene has no LevelSpawner\n";
            return 1;
        }
    }
    // A few frames first: textures, glyphs and shader variants settle and the level's static
    // geometry is merged before timing.
    for (int i = 0; i < 2 * static_cast<int>(StaticBatches::kSettleFrames); ++i)
        world.step();
    glFinish();
    FrameTimeStats stats(static_cast<size_t>(frames));
    using Clock = std::chrono::steady_clock;
    for (int i = 0; i < frames; ++i) {
        const auto t0 = Clock::now();
        world.step();
        // Timing the rendering, not the queueing: llvmpipe works until the frame is finished.
        glFinish();
        stats.add(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    const char* threads = std::getenv("LP_NUM_THREADS");
    out << "bench-render: " << frames << " frames at " << options_.width << "x" << options_.height
        << (options_.script ? " walking " + *options_.script
                            : std::string(" standing at the start"))
        << " (3D views at " << offscreen.renderer()->settings().renderScale << " of that) on "
        << EglContext::rendererName() << " (LP_NUM_THREADS=" << (threads ? threads : "unset")
        << "), lit per "
        << (offscreen.renderer()->lighting() == LightingMode::PerVertex ? "vertex" : "pixel")
        << ", " << offscreen.renderer()->lastDrawCalls() << " draw calls a frame ("
        << offscreen.renderer()->batchCount() << " merged meshes, "
        << offscreen.renderer()->lastHiddenDraws() << " more and "
        << offscreen.renderer()->lastHiddenTriangles() << " triangles left out as hidden)\n";
    out << "frame time (world step + render + glFinish): " << stats.summary() << "\n";
    // The same frames without drawing, so the renderer's share can be told apart.
    world.system<engine::RenderSystem>().setBackend(nullptr);
    FrameTimeStats engineOnly(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        const auto t0 = Clock::now();
        world.step();
        engineOnly.add(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    world.system<engine::RenderSystem>().setBackend(offscreen.renderer());
    out << "world step alone: " << engineOnly.summary() << "\n";
    out << ProcessMemory::peakLine() << "\n";
    return 0;
}
