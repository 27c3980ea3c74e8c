/*
 * Checks what a LogEvent component sends when its object is switched on or off, and when it stays
 * quiet. The rig points the analytics service at an in-memory sink and configures the component
 * while its object is inactive; the tests then toggle the object and read both the sink and the
 * world's log. The level and the build flag are statics shared between tests, so the rig sets the
 * first each time and the test using the second puts it back.
 */
#include "app/LogEvent.h"

#include <gtest/gtest.h>

#include <string>

#include "core/Constant.h"
#include "engine/core/World.h"
#include "engine/services/AnalyticsService.h"
#include "support/GameWorld.h"

using namespace engine;

namespace {

// Keeps what reaches the analytics service.
class RecordingAnalytics : public AnalyticsSink {
public:
    std::vector<std::string> names;
    void record(const std::string& name, double) override { names.push_back(name); }
};

struct LogEventRig {
    GameWorld world;
    RecordingAnalytics analytics;
    SceneObject& holder = world.createObject("Holder");
    SceneObject& piece = holder.createChild("Piece");
    LogEventRig(bool onActive, std::string msg) {
        world.system<AnalyticsService>().setSink(&analytics);
        Constant::CurrLevel = 4;
        // Configured before it first comes on, as content is.
        piece.setActive(false);
        auto& event = piece.addComponent<LogEvent>();
        event.OnActive = onActive;
        event.ObjectId = 7;
        event.EventMsg = std::move(msg);
    }
    // The sink is destroyed before the world, so the service must let go of it first.
    ~LogEventRig() { world.system<AnalyticsService>().setSink(nullptr); }
};

}  // namespace

TEST(LogEvent, SendsOnEnablingOrOnDisablingAsConfigured) {
    struct Case {
        bool onActive;
        const char* msg;
        std::vector<std::string> afterOn, afterOff;
    };
    // The lists are cumulative: with OnActive set, the event sent on enabling is still the only
    // one after disabling. The text joins level 4, object 7 and the message, and an empty message
    // still sends, leaving a trailing colon.
    const Case cases[] = {
        {true, "Fell", {"Level4:Tool7:Fell"}, {"Level4:Tool7:Fell"}},
        {false, "Fell", {}, {"Level4:Tool7:Fell"}},
        {false, "", {}, {"Level4:Tool7:"}},
    };
    for (const Case& c : cases) {
        LogEventRig rig(c.onActive, c.msg);
        rig.piece.setActive(true);
        EXPECT_EQ(rig.analytics.names, c.afterOn) << "on, OnActive " << c.onActive;
        rig.piece.setActive(false);
        EXPECT_EQ(rig.analytics.names, c.afterOff) << "off, OnActive " << c.onActive;
        EXPECT_EQ(rig.world.log().count("event Is:: Level4:Tool7:"), c.afterOff.size());
    }
}

TEST(LogEvent, DestroyingItsObjectOrTheStoreBuildSendsNothing) {
    {
        LogEventRig rig(false, "Gone");
        rig.piece.setActive(true);
        // Destroying the parent takes the active piece with it, which must not count as the
        // switching off that this configuration reports.
        rig.world.destroy(rig.holder);
        rig.world.step();
        EXPECT_TRUE(rig.analytics.names.empty()) << "destroyed, not switched off in play";
    }
    LogEventRig rig(true, "Fell");
    // The flag has to be up before the piece comes on, because sending happens inside setActive.
    Constant::isAmazonBuild = true;
    rig.piece.setActive(true);
    Constant::isAmazonBuild = false;
    EXPECT_TRUE(rig.analytics.names.empty());
    EXPECT_EQ(rig.world.system<AnalyticsService>().recorded(), 0);
    EXPECT_FALSE(rig.world.log().contains("event Is::"));
}
