/*
 * Rebuilds the running scene from its files and swaps it in only after the build succeeds, so a
 * broken file leaves the running scene in place. One call picks the scene name, empties the asset
 * cache, builds, and then either hands the result to the scene manager or splits the error into
 * lines and draws them on a panel. The panel is looked up by its object name each time, with no
 * pointer kept that could go stale.
 */
#include "frontend/LevelReload.h"

#include <sstream>
#include <utility>

#include "core/Constant.h"
#include "core/LevelSpawner.h"
#include "engine/core/World.h"
#include "engine/data/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

// Lines shown on the panel; the rest are counted (the log has them all).
constexpr size_t kShownLines = 14;

engine::RectTransform& stretched(engine::SceneObject& o, engine::Vec2 inset) {
    auto& r = o.addComponent<engine::RectTransform>();
    r.anchorMin = engine::Vec2(0);
    r.anchorMax = engine::Vec2(1);
    // Anchored to the parent's corners, the rect takes the parent's size plus sizeDelta: an inset
    // of (60, 60) gives (-120, -120), 60 off each side.
    r.sizeDelta = -2.0f * inset;
    return r;
}

}  // namespace

engine::SceneObject* LevelReload::overlay() const {
    return world_.find(kOverlayName, true);
}

bool LevelReload::reload() {
    auto& scenes = world_.system<engine::SceneManager>();
    const auto* spawner = world_.findObjectOfType<LevelSpawner>();
    // A LevelSpawner in the world means a level, and the gameplay scene is taken whatever name is
    // current. Without one the current scene's name is used, or the splash when that name is
    // empty.
    const std::string scene = spawner || scenes.currentSceneName().empty()
                                  ? (spawner ? Constant::SCENE::GAME_PLAY : Constant::SCENE::SPLASH)
                                  : scenes.currentSceneName();
    // Everything is read again from disk; what runs keeps the assets it holds.
    world_.assets().clear();
    auto built = engine::SceneLoader(world_).buildScene(scenes.scenePath(scene));
    problems_.clear();
    if (!built.ok()) {
        // The error holds one problem a line; blank lines are dropped so the count on the panel
        // stays right.
        std::istringstream lines(built.error);
        for (std::string line; std::getline(lines, line);)
            if (!line.empty()) problems_.push_back(line);
        world_.log().error("reload: " + built.error);
        showProblems();
        return false;
    }
    hideProblems();
    // The same level again, at full speed even when reloaded from the pause panel.
    if (spawner) Constant::ReplayLevel = LevelSpawner::currentLevel;
    world_.time().setTimeScale(1);
    scenes.loadBuiltScene(scene, std::move(built));
    world_.log().info("reload: " + scene + " read again from the content folder");
    return true;
}

void LevelReload::hideProblems() {
    if (engine::SceneObject* o = overlay()) world_.destroy(*o);
}

void LevelReload::showProblems() {
    // A second failure in a row replaces the panel rather than adding another.
    hideProblems();
    engine::SceneObject& root = world_.createObject(kOverlayName);
    // Over every canvas of the game, and kept until a reload builds.
    root.setSurvivesLoad(true);
    root.addComponent<engine::Canvas>().sortOrder = 1000;
    engine::SceneObject& panel = world_.createObject("Panel", &root);
    stretched(panel, engine::Vec2(60, 60));
    auto& back = panel.addComponent<engine::Image>();
    back.color = {0.08f, 0.02f, 0.02f, 0.94f};
    back.raycastTarget = false;

    std::string text = "The content did not load (" + std::to_string(problems_.size()) +
                       (problems_.size() == 1 ? " problem" : " problems") +
                       "); the level before it runs on. Fix the files and press F5 again.\n\n";
    // With 20 problems, 14 are listed and the line below counts the other 6.
    for (size_t i = 0; i < problems_.size() && i < kShownLines; ++i)
        text += problems_[i] + "\n";
    if (problems_.size() > kShownLines)
        text += "... and " + std::to_string(problems_.size() - kShownLines) + " more in the log\n";
    engine::SceneObject& label = world_.createObject("Messages", &panel);
    stretched(label, engine::Vec2(24, 24));
    auto& t = label.addComponent<engine::Text>();
    t.text = std::move(text);
    t.bestFit = true;
    t.minSize = 10;
    t.maxSize = 22;
    t.color = {1.0f, 0.85f, 0.8f, 1};
    t.raycastTarget = false;
}
