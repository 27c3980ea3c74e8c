#pragma once
#include "engine/services/AdBackend.h"

namespace engine {

/// Counts interstitial requests instead of showing anything (headless runs, tests).
class RecordingAdBackend : public AdBackend {
public:
    void showInterstitial() override { ++interstitials_; }
    int interstitials() const { return interstitials_; }

private:
    int interstitials_ = 0;
};

}  // namespace engine
