#pragma once
#include "engine/routine/Event.h"

/// The AI's parameterless announcement: an ordered list of (component, operation)
/// subscriptions; unsubscribing removes the last matching one.
using BasicCallBack = engine::Event;
