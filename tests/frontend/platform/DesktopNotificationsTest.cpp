/*
 * Runs DesktopNotifications against a clock moved by hand and a presenter that either records
 * titles or refuses them, so delays of days are checked without waiting. Reminders enter through
 * schedule; showDue passes on those whose time has come and returns how many it dealt with.
 * Between those calls a test moves Rig::now, and the log lines collected in Rig::said show what
 * was reported.
 */
#include "frontend/platform/DesktopNotifications.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

class FakePresenter : public NotificationPresenter {
public:
    std::vector<std::string> shown;
    bool works = true;
    bool show(const engine::Notification& n, std::string& error) override {
        if (!works) {
            error = "service gone";
            return false;
        }
        shown.push_back(n.title);
        return true;
    }
};

engine::Notification reminder(const std::string& title, double delay) {
    engine::Notification n;
    n.title = title;
    n.text = "Come back";
    n.delaySeconds = delay;
    return n;
}

// Member order matters: notifications is built last, from lambdas that capture this and a pointer
// to presenter, so the members above it must exist first and outlive it. A copied Rig would still
// log to, and read the time of, the old one.
struct Rig {
    DesktopNotifications::Clock::time_point now{};
    std::vector<std::string> said;
    FakePresenter presenter;
    DesktopNotifications notifications{[this](const std::string& l) { said.push_back(l); },
                                       &presenter, [this] { return now; }};
};

}  // namespace

TEST(DesktopNotifications, RemindersThatFallDueWhileTheGameRunsAreShownSoonestFirst) {
    Rig rig;
    rig.notifications.schedule(reminder("Week", 604800));
    rig.notifications.schedule(reminder("Day", 86400));
    rig.notifications.schedule(reminder("Now", 0));
    ASSERT_EQ(rig.said.size(), 3u);
    EXPECT_EQ(rig.said[1], "reminder 0 scheduled in 86400 s: \"Day\": \"Come back\"");

    EXPECT_EQ(rig.notifications.showDue(), 1);
    EXPECT_EQ(rig.presenter.shown, std::vector<std::string>{"Now"});
    // 86399 s is one second short of Day's 86400. Eight more days bring the clock to 777599 s,
    // past Week's 604800, so one call shows both, ordered by due time although Week was scheduled
    // first.
    rig.now += 86399s;
    EXPECT_EQ(rig.notifications.showDue(), 0);
    rig.now += 8 * 24h;
    EXPECT_EQ(rig.notifications.showDue(), 2);
    EXPECT_EQ(rig.presenter.shown, (std::vector<std::string>{"Now", "Day", "Week"}));
    EXPECT_TRUE(rig.notifications.pending().empty()) << "each is shown once";
}

TEST(DesktopNotifications, CancellingDropsEveryPendingReminderAndFailuresAreLogged) {
    Rig rig;
    for (double d : {86400.0, 172800.0})
        rig.notifications.schedule(reminder("R", d));
    rig.notifications.cancelAll();
    EXPECT_EQ(rig.said.back(), "reminders cancelled (2 pending)");
    rig.now += 30 * 24h;
    EXPECT_EQ(rig.notifications.showDue(), 0);

    rig.presenter.works = false;
    rig.notifications.schedule(reminder("R", 1));
    rig.now += 2s;
    // A refused reminder still counts in the result; the refusal appears in the log with the
    // presenter's error text.
    EXPECT_EQ(rig.notifications.showDue(), 1);
    EXPECT_NE(rig.said.back().find("not shown (service gone)"), std::string::npos)
        << rig.said.back();

    // With a null presenter the due reminder goes to the log instead and counts as usual.
    DesktopNotifications logged([&](const std::string& l) { rig.said.push_back(l); }, nullptr,
                                [&] { return rig.now; });
    logged.schedule(reminder("Alone", 0));
    EXPECT_EQ(logged.showDue(), 1);
    EXPECT_EQ(rig.said.back(), "reminder 0 due: \"Alone\": \"Come back\"");
}
