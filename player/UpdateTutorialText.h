#pragma once
#include "engine/core/Component.h"

/// Marks a lesson's prompt text; it has no behaviour of its own.
class UpdateTutorialText : public engine::Component {};
