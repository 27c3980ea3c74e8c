#pragma once
#include "engine/core/Component.h"
#include "engine/data/Description.h"

/// The end camera of a level: when the neighbour walks into its volume the view cuts to it and
/// the player's controls go.
class EnableCinematicCam : public engine::Component {
public:
    engine::SceneObject* EndCam = nullptr;

    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::Description<EnableCinematicCam>& d);
};
