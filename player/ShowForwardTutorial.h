#pragma once
#include "engine/core/Component.h"

/// Marks the walk lesson's start zone; it has no behaviour of its own.
class ShowForwardTutorial : public engine::Component {};
