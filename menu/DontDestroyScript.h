#pragma once
#include "core/SingeltonBase.h"

/// A one-at-a-time marker that outlives scene loads when made on demand; it adds nothing to
/// its base.
class DontDestroyScript : public SingeltonBase<DontDestroyScript> {};
