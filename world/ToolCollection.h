#pragma once
#include "world/Interactable.h"

/// A prank tool to pick up: the hint advances once more before the collect steps, so with
/// ShouldUpdateHint set a pick-up advances it twice.
class ToolCollection : public Interactable {
public:
    void onInteraction() override;

    static void describe(engine::Description<ToolCollection>& d);
};
