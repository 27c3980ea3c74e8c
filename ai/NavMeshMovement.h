#pragma once
#include "engine/core/Component.h"
#include "engine/data/Description.h"

namespace engine {
class NavAgent;
}

/// Sends another agent to where `target` is each time this component becomes enabled.
class NavMeshMovement : public engine::Component {
public:
    engine::NavAgent* navMeshAgent = nullptr;
    engine::Transform* target = nullptr;

    void onEnable() override;

    static void describe(engine::Description<NavMeshMovement>& d);
};
