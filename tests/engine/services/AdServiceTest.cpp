#include "engine/runtime/FrameSystems.h"
#include "engine/services/AdService.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"

using namespace engine;

namespace {

TEST(AdService, InterstitialRequestsAreCountedByTheBackendInUse) {
    World world{frameSystems()};
    auto& ads = world.system<AdService>();
    ads.requestInterstitial();
    auto& builtIn = dynamic_cast<RecordingAdBackend&>(ads.backend());
    EXPECT_EQ(builtIn.interstitials(), 1);

    RecordingAdBackend plugged;
    ads.setBackend(&plugged);
    ads.requestInterstitial();
    ads.requestInterstitial();
    EXPECT_EQ(plugged.interstitials(), 2);
    EXPECT_EQ(builtIn.interstitials(), 1);
    EXPECT_EQ(ads.requests(), 3);
}

}  // namespace
