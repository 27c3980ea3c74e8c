#pragma once
#include "engine/core/Component.h"

/// Marks the door lesson's objects; it has no behaviour of its own.
class DoorOpenTutorial : public engine::Component {};
