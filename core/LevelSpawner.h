#pragma once
#include <memory>
#include <vector>

#include "core/LevelData.h"
#include "engine/core/Component.h"
#include "engine/data/Description.h"
#include "engine/data/Template.h"

class HintManager;

/// Builds the current level in the gameplay scene: picks the level number when it wakes (before
/// any start of the scene), then at its start copies the level's template, puts the neighbour
/// and the player on their marks, hands the route to the patrol and shows the first hint. A level
/// number without a template builds nothing and loads the menu scene.
class LevelSpawner : public engine::Component {
public:
    /// Entry n - 1 is the template of level n; its root carries a LevelData.
    std::vector<std::shared_ptr<const engine::Template>> level;
    static inline int currentLevel = 1;
    engine::SceneObject* Neighbor = nullptr;
    engine::SceneObject* Player = nullptr;
    HintManager* hintManager = nullptr;
    std::vector<engine::SceneObject*> ObjectsToEnable;

    void awake() override;
    void start() override;
    void CreateLevel();
    LevelData* builtLevel() const { return currentLevelObject; }

    static void describe(engine::Description<LevelSpawner>& d);

private:
    LevelData* currentLevelObject = nullptr;
};
