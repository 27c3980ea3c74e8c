#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace engine {
class SceneLoader;
class SceneObject;
class World;
}  // namespace engine

/// Checks a whole content folder the way the game reads it: every scene, level, template,
/// animation data file, material, sound and picture is loaded by its own loader (which checks
/// object paths, fields and animation event receivers), every tag is one of the game's, and the
/// gameplay scene with each level it lists leaves nothing unset that its components need. It
/// collects every problem, each naming its file and place, rather than stopping at the first.
class ContentChecker {
public:
    struct Report {
        std::vector<std::string> problems;
        int files = 0;
        bool ok() const { return problems.empty(); }
    };

    /// Checks the folder in a world of its own (every game component registered).
    static Report check(const std::filesystem::path& contentRoot);

    /// The gameplay scene and the levels its spawner lists, built with `loader` (whose world's
    /// assets are rooted at `contentRoot`), against the wiring rules below.
    static std::vector<std::string> wiring(const engine::SceneLoader& loader,
                                           const std::filesystem::path& contentRoot);

    /// Wiring problems of one built tree, each naming the object, component and field.
    /// `hudButton`: the tree is a level and the scene's HUD names its interaction button.
    static void inspect(const engine::SceneObject& o, std::vector<std::string>& out,
                        bool hudButton = false);
};
