#pragma once
#include "engine/core/Component.h"
#include "engine/data/Description.h"

/// Holds a prop's animator off until the neighbour's prank animation reaches its moment.
class EnableThings : public engine::Component {
public:
    /// Animation event: switches on the animator of this object.
    void SkateFallEvent();

    static void describe(engine::Description<EnableThings>& d);
};
