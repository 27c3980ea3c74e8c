#include "frontend/GameSession.h"

#include <filesystem>

#include "app/GameStatics.h"
#include "core/Constant.h"
#include "core/LevelSpawner.h"
#include "engine/audio/AudioComponents.h"
#include "engine/core/World.h"
#include "engine/data/Registry.h"
#include "engine/data/SceneLoader.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiSystem.h"

GameSession::GameSession(engine::Engine& engine, const Options& options)
    : options_(options), world_(std::make_unique<engine::World>(engine)) {}

GameSession::~GameSession() = default;

void GameSession::resetStatics(const Options& options) {
    resetGameStatics();
    // The game's statics start in survival, which a menu would clear; without a menu the
    // program chooses the episode.
    Constant::survivalMode = options.survival;
    if (options.level) Constant::ReplayLevel = *options.level;
}

ReplayFile::Start GameSession::replayStart(const Options& options) {
    ReplayFile::Start s;
    s.seed = options.seed;
    s.level = options.level;
    s.survival = options.survival;
    s.splash = options.startsAtSplash();
    // Absolute, so the replay finds it from any folder.
    if (options.contentDir)
        s.contentDir = std::filesystem::absolute(*options.contentDir).lexically_normal().string();
    return s;
}

bool GameSession::start(std::string& error) {
    engine::World& w = *world_;
    // A session starts the game afresh, whatever an earlier one in this process left.
    resetStatics(options_);
    w.random().seed(options_.seed);
    // Content may use the engine's drawable, UI and sound components; registering is idempotent.
    engine::registerRenderComponents(w.registry());
    engine::registerUiComponents(w.registry());
    engine::registerAudioComponents(w.registry());

    const bool splash = options_.startsAtSplash();
    engine::SceneLoader loader(w);
    auto built = loader.buildScene(
        options_.scene
            ? *options_.scene
            : "scenes/" + (splash ? Constant::SCENE::SPLASH : Constant::SCENE::GAME_PLAY) +
                  ".json");
    if (!built.ok()) {
        error = built.error;
        return false;
    }
    loader.adopt(std::move(built));
    // A scene of --scene is only looked at: it has no level to build.
    if (splash || options_.scene) return true;
    // Starts build the level (the spawner) before the first frame is drawn.
    w.flushStarts();
    // A level asked for on the command line that cannot be built is refused here, before
    // anything is drawn or written; a stored one the game does not ship goes back to the menu
    // (the spawner's doing), as it would in play.
    if (const auto* spawner = w.findObjectOfType<LevelSpawner>();
        spawner && !spawner->builtLevel() && options_.level) {
        error = "no level was built for level " + std::to_string(LevelSpawner::currentLevel);
        return false;
    }
    return true;
}

void GameSession::setScreenSize(engine::Vec2 pixels) {
    world_->system<engine::RenderSystem>().setScreenSize(pixels);
    world_->system<engine::UiSystem>().setScreenSize(pixels);
}
