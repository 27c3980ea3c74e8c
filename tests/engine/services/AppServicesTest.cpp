#include "engine/runtime/FrameSystems.h"
#include "engine/services/AppServices.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "support/Journal.h"
#include "support/RecordingUrlOpener.h"

using namespace engine;

namespace {

struct UrlCase {
    const char* url;
    bool opens;
};

// Accepted addresses need http or https in either letter case, two slashes and a host, with no
// whitespace anywhere. Quotes and shell characters are allowed, as the address is passed on as one
// argument.
const UrlCase kUrls[] = {
    {"https://example.com", true},
    {"http://example.com/path?q=1&r=2#top", true},
    {"HTTPS://EXAMPLE.COM/", true},
    {"https://example.com/a;b$(touch%20x)'\"", true},
    {"", false},
    {"file:///etc/passwd", false},
    {"javascript:alert(1)", false},
    {"ftp://example.com", false},
    {"mailto:someone@example.com", false},
    {"https://", false},
    {"https:///etc/passwd", false},
    {"http:/example.com", false},
    {"//example.com", false},
    {" https://example.com", false},
    {"https://example.com/a b", false},
    {"https://example.com/\n--help", false},
};

TEST(AppServices, OpensOnlyWebAddressesAndPassesEachAsOneArgument) {
    for (const UrlCase& c : kUrls) {
        // A new world and opener for each address, so the log and the list of opened addresses
        // hold that case alone.
        World world{frameSystems()};
        auto& services = world.system<AppServices>();
        RecordingUrlOpener opener;
        services.setUrlOpener(&opener);

        EXPECT_EQ(services.openUrl(c.url), c.opens) << c.url;
        // The static check has to agree with what openUrl really does.
        EXPECT_EQ(AppServices::isOpenableUrl(c.url), c.opens) << c.url;
        if (c.opens) {
            ASSERT_EQ(opener.opened().size(), 1u) << c.url;
            // The text has to arrive unchanged: the upper-case address, for example, is not turned
            // to lower case.
            EXPECT_EQ(opener.opened()[0], c.url);
            EXPECT_FALSE(world.log().contains("refused"));
        } else {
            EXPECT_TRUE(opener.opened().empty()) << c.url;
            EXPECT_TRUE(world.log().contains("openUrl refused")) << c.url;
        }
    }
}

TEST(AppServices, OpenerFailureIsLoggedAndReported) {
    World world{frameSystems()};
    auto& services = world.system<AppServices>();
    RecordingUrlOpener opener;
    opener.setFailure("no browser");
    services.setUrlOpener(&opener);
    EXPECT_FALSE(services.openUrl("https://example.com"));
    EXPECT_TRUE(world.log().contains("no browser"));

    // Null puts the built-in opener back: headless runs never start a browser.
    services.setUrlOpener(nullptr);
    // Reports success although no browser starts, so callers behave the same in headless runs.
    EXPECT_TRUE(services.openUrl("https://example.com"));
    EXPECT_NE(dynamic_cast<NullUrlOpener*>(&services.urlOpener()), nullptr);
    EXPECT_TRUE(opener.opened().empty());
}

TEST(AppServices, QuitIsARequestTheLoopReads) {
    World world{frameSystems()};
    auto& services = world.system<AppServices>();
    EXPECT_FALSE(services.quitRequested());
    services.quit();
    // The request neither stops the step nor is cleared by it; it stays set until the loop looks.
    world.step();
    EXPECT_TRUE(services.quitRequested());
}

TEST(AppServices, TargetFrameRate) {
    struct Case {
        int set;
        int rate;
        float interval;
    };
    // Zero and negative rates both mean no target: the rate reads back as -1 and the interval as
    // 0.
    const Case cases[] = {{60, 60, 1.0f / 60}, {30, 30, 1.0f / 30}, {0, -1, 0}, {-5, -1, 0}};
    for (const Case& c : cases) {
        World world{frameSystems()};
        auto& services = world.system<AppServices>();
        services.setTargetFrameRate(c.set);
        EXPECT_EQ(services.targetFrameRate(), c.rate) << c.set;
        EXPECT_FLOAT_EQ(services.targetFrameInterval(), c.interval) << c.set;
    }
}

Journal journal;

class PauseProbe : public Component {
public:
    void onApplicationPause(bool paused) override { journal.add(paused ? "pause" : "resume"); }
};

TEST(AppServices, PauseChangesReachComponentsOnce) {
    journal.clear();
    World world{frameSystems()};
    world.createObject("probe").addComponent<PauseProbe>();
    auto& services = world.system<AppServices>();

    services.setPaused(false);  // already running: nothing to tell
    services.setPaused(true);
    services.setPaused(true);  // platforms repeat themselves
    EXPECT_TRUE(services.paused());
    services.setPaused(false);
    EXPECT_FALSE(services.paused());
    // Four calls make two events, as only real changes are passed on. They arrive inside
    // setPaused, since the world is never stepped here.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"pause", "resume"}));
}

}  // namespace
