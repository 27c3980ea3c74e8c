// The advertising consent screen's two answers, and the one-at-a-time marker.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "menu/DontDestroyScript.h"
#include "menu/Gdpr.h"
#include "support/GameWorld.h"

using namespace engine;

namespace {

TEST(Gdpr, EitherAnswerShowsTheLoadAndRunsTheWaitThreeSecondsLater) {
    for (void (Gdpr::*answer)() : {&Gdpr::Personalized, &Gdpr::NotPersonalized}) {
        GameWorld world;
        SceneObject& load = world.createObject("Load");
        // The object starts hidden, so finding it active afterwards can only be the work of the
        // answer.
        load.setActive(false);
        auto& gdpr = world.createObject("Consent").addComponent<Gdpr>();
        gdpr.load = &load;
        world.step(0.1f);
        (gdpr.*answer)();
        EXPECT_TRUE(load.activeSelf());
        EXPECT_TRUE(gdpr.isInvoking("waitting"));
        // 32 steps of 0.1 s make about 3.2 s, just past the three-second wait, so rounding of the
        // frame times cannot leave the call pending.
        for (int i = 0; i < 32; ++i)
            world.step(0.1f);
        EXPECT_FALSE(gdpr.isInvoking("waitting")) << "ran once and left nothing pending";
    }
}

TEST(DontDestroyScript, TheFirstIsTheInstanceAndOneMadeOnDemandSurvivesLoads) {
    // The instance is static and outlives a world, so it is cleared first to keep an earlier
    // marker from counting as this test's.
    DontDestroyScript::resetInstance();
    {
        GameWorld world;
        DontDestroyScript& made = DontDestroyScript::Instance(world);
        EXPECT_TRUE(made.object().survivesLoad());
        auto& later = world.createObject("Later").addComponent<DontDestroyScript>();
        EXPECT_EQ(&DontDestroyScript::Instance(world), &made);
        EXPECT_NE(&later, &made);
    }
    // The inner block has destroyed the world and both markers with it; a pointer kept here would
    // dangle.
    EXPECT_EQ(DontDestroyScript::instanceOrNull(), nullptr) << "its world's end clears it";
}

}  // namespace
