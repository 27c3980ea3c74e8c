#pragma once
#include "engine/services/AdBackend.h"

namespace engine {

/// The game without an advertising network (desktop and headless runs): nothing is shown.
class OfflineAds : public AdBackend {
public:
    void showInterstitial() override {}
};

}  // namespace engine
