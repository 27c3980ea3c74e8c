#pragma once

namespace engine {

/// The advertising network: shows an interstitial when one is ready. Nothing waits for it and
/// no result comes back. Main thread only.
class AdBackend {
public:
    virtual ~AdBackend() = default;
    virtual void showInterstitial() = 0;
};

}  // namespace engine
