#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/Description.h"

/// Sends the rats running a second after it is enabled: the even ones to `Des1`, the odd ones
/// to `Des2`. Each rat carries a navigation agent and an animator whose "State" 1 runs.
class RedirectRats : public engine::Component {
public:
    std::vector<engine::SceneObject*> Rats;
    engine::SceneObject* Des1 = nullptr;
    engine::SceneObject* Des2 = nullptr;

    void onEnable() override;
    void SetDestination();

    static void describe(engine::Description<RedirectRats>& d);
};
