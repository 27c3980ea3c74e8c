#pragma once
#include "world/ToolCollection.h"

/// A tool kept in a cage: the tap swings the cage's gate open, then picks the tool up.
class OwlCollection : public ToolCollection {
public:
    engine::SceneObject* cageGate = nullptr;

    void onInteraction() override;

    static void describe(engine::Description<OwlCollection>& d);
};
