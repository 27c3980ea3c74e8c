/*
 * Checks that interstitial requests go to whichever backend is set, while the service keeps its
 * own count across swaps.
 */
#include "engine/runtime/FrameSystems.h"
#include "engine/services/AdService.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "support/RecordingAds.h"

using namespace engine;

namespace {

TEST(AdService, InterstitialRequestsAreCountedByTheBackendInUse) {
    World world{frameSystems()};
    auto& ads = world.system<AdService>();
    // The game has no ad network: the built-in backend shows nothing.
    EXPECT_NE(dynamic_cast<OfflineAds*>(&ads.backend()), nullptr);
    ads.requestInterstitial();

    RecordingAds plugged;
    ads.setBackend(&plugged);
    ads.requestInterstitial();
    ads.requestInterstitial();
    EXPECT_EQ(plugged.interstitials(), 2);
    // One request went to the built-in backend and two to the plugged one.
    EXPECT_EQ(ads.requests(), 3);

    // Null brings the built-in backend back, so the plugged one must stay at two.
    ads.setBackend(nullptr);
    EXPECT_NE(dynamic_cast<OfflineAds*>(&ads.backend()), nullptr);
    ads.requestInterstitial();
    EXPECT_EQ(plugged.interstitials(), 2);
}

}  // namespace
