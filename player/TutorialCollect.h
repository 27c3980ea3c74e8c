#pragma once
#include "engine/core/Component.h"

/// Marks the collection lesson's objects; it has no behaviour of its own.
class TutorialCollect : public engine::Component {};
