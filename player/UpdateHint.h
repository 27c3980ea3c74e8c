#pragma once
#include "engine/core/Component.h"

/// A marker some scenes carry next to their hint objects; it has no behaviour of its own.
class UpdateHint : public engine::Component {};
