#pragma once
#include "engine/core/WorldSystem.h"
#include "engine/services/OfflineAds.h"

namespace engine {

/// Interstitial advertisements of one world: world.system<AdService>(). No per-frame work.
class AdService : public WorldSystem {
public:
    explicit AdService(World& world) : WorldSystem(world) {}

    /// Asks the backend to show an interstitial; fire and forget.
    void requestInterstitial() {
        ++requests_;
        backend_->showInterstitial();
    }
    /// Requests made through this service, whichever backend took them.
    int requests() const { return requests_; }

    /// Not owned; it must outlive this service or be replaced first. Null restores the built-in
    /// offline backend, which shows nothing.
    void setBackend(AdBackend* backend) { backend_ = backend ? backend : &offline_; }
    AdBackend& backend() const { return *backend_; }

private:
    OfflineAds offline_;
    AdBackend* backend_ = &offline_;
    int requests_ = 0;
};

}  // namespace engine
