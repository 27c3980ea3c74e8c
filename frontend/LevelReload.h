#pragma once
#include <string>
#include <vector>

namespace engine {
class SceneObject;
class World;
}  // namespace engine

/// The level maker's reload (F5 in the window): drops the loaded content, reads the current
/// scene again from the content folder (the gameplay scene with its level files, templates and
/// animation data) and, when it builds, restarts it on the same level at this frame's end. When
/// it does not build, what runs keeps running and an overlay panel lists every problem; the
/// next reload that builds takes the panel away.
class LevelReload {
public:
    explicit LevelReload(engine::World& world) : world_(world) {}

    /// True when the new scene was scheduled; false with the problems shown.
    bool reload();
    /// The problems of the last reload that failed (empty after one that built).
    const std::vector<std::string>& problems() const { return problems_; }
    /// The panel listing them while it is up, else null.
    engine::SceneObject* overlay() const;

    /// The object name of the panel's root.
    static constexpr const char* kOverlayName = "ReloadProblems";

private:
    void showProblems();
    void hideProblems();

    engine::World& world_;
    std::vector<std::string> problems_;
};
