#pragma once
#include "engine/core/Component.h"

/// A marker the scenes may put on an object; it does nothing.
class RunFromghost : public engine::Component {};
