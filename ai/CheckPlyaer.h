#pragma once
#include "engine/core/Component.h"
#include "engine/data/Description.h"

/// Records that the player has been in a room: his camera entering the volume sets
/// `IsPlayerIn` on the PlayerController of the object tagged "Player". Nothing clears it.
class CheckPlyaer : public engine::Component {
public:
    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::Description<CheckPlyaer>& d);
};
