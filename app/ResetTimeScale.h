#pragma once
#include "engine/core/Component.h"
#include "engine/data/Description.h"

/// A marker of the panels' family that does nothing by itself; scenes may carry it.
class ResetTimeScale : public engine::Component {
public:
    static void describe(engine::Description<ResetTimeScale>& d);
};
