#pragma once
#include "engine/core/Component.h"

/// Marks the walk lesson's end zone; it has no behaviour of its own.
class HideForwardTutorial : public engine::Component {};
