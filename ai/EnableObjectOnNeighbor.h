#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/data/Description.h"

/// Passes a prop into the neighbour's hand: when his hand (the collider tagged "EnemyHand")
/// reaches the volume, the first child of the object tagged `Tag` (the copy he holds) is shown
/// and the prop here vanishes, with its parent when `DisableParent` is set, and `DisableObject`
/// when set.
class EnableObjectOnNeighbor : public engine::Component {
public:
    std::string Tag;
    bool DisableParent = false;
    engine::SceneObject* DisableObject = nullptr;

    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::Description<EnableObjectOnNeighbor>& d);
};
