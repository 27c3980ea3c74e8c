#pragma once
#include "engine/core/Component.h"

/// Marks the swipe step's objects; it has no behaviour of its own.
class RotateTutorialScript : public engine::Component {};
