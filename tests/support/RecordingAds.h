#pragma once
#include "engine/services/AdBackend.h"

/// Counts interstitial requests instead of showing anything, for tests to read.
class RecordingAds : public engine::AdBackend {
public:
    void showInterstitial() override { ++interstitials_; }
    int interstitials() const { return interstitials_; }

private:
    int interstitials_ = 0;
};
