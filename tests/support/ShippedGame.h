#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "core/Constant.h"
#include "core/LevelData.h"
#include "core/LevelSpawner.h"
#include "engine/data/SceneLoader.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "player/HUD.h"
#include "support/GameWorld.h"

/// The shipped gameplay scene with level `level` built and one frame run, as the menu starts it:
/// in story mode, or the survival episode's patrol with `survival`; `seed`, when given, seeds the
/// world's random numbers before anything is built. `error` says what did not load.
class ShippedGame {
public:
    static constexpr float kDt = 1.0f / 60;

    GameWorld world;
    std::string error;

    explicit ShippedGame(int level = 1, bool survival = false,
                         std::optional<uint32_t> seed = std::nullopt) {
        world.assets().setRoot(std::filesystem::path(TIPTOE_SOURCE_DIR) / "content");
        Constant::ReplayLevel = level;
        Constant::survivalMode = survival;
        if (seed) world.random().seed(*seed);
        const engine::SceneLoader loader(world);
        auto built = loader.buildScene("scenes/GamePlay.json");
        if (!built.ok()) {
            error = built.error;
            return;
        }
        loader.adopt(std::move(built));
        world.step(kDt);
        spawner_ = world.findObjectOfType<LevelSpawner>();
        if (!spawner_ || !spawner_->builtLevel())
            error = "level " + std::to_string(level) + " was not built";
    }

    LevelSpawner* spawner() const { return spawner_; }
    LevelData* level() const { return spawner_ ? spawner_->builtLevel() : nullptr; }
    /// The built level's child at `path` ("Props/GiftBox"), or null.
    engine::SceneObject* inLevel(const std::string& path) const {
        return level() ? level()->object().findChild(path) : nullptr;
    }
    engine::SceneObject* neighbour() const { return world.find("Neighbour"); }
    HUD* hud() const { return world.findObjectOfType<HUD>(); }
    /// The object at `path` below a root object ("HUD/Assistant/Panel/SkipButton"), or null.
    engine::SceneObject* find(const std::string& path) const {
        const size_t slash = path.find('/');
        engine::SceneObject* root = world.find(path.substr(0, slash));
        if (!root || slash == std::string::npos) return root;
        return root->findChild(path.substr(slash + 1));
    }

    void seconds(float s) {
        for (int i = 0; i < static_cast<int>(s / kDt + 0.5f); ++i)
            world.step(kDt);
    }
    /// A finger down and up on the centre of the button's rectangle on screen, a frame each;
    /// false when there is no such object or it has no rectangle.
    bool tapButton(const std::string& path) {
        engine::SceneObject* o = find(path);
        return o && tapButton(*o);
    }
    bool tapButton(const engine::SceneObject& o) {
        auto* rect = o.getComponent<engine::RectTransform>();
        if (!rect) return false;
        const engine::Vec2 at = rect->screenRect().center();
        engine::Input::of(world).touchDown(7, at);
        world.step(kDt);
        engine::Input::of(world).touchUp(7, at);
        world.step(kDt);
        return true;
    }
    /// Skips the assistant's opening talk.
    bool skipAssistant() { return tapButton("HUD/Assistant/Panel/SkipButton"); }

private:
    LevelSpawner* spawner_ = nullptr;
};
