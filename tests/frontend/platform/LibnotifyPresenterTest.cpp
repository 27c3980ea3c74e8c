/*
 * Checks that connecting without a session bus address returns null with a reason, which depends
 * on whether libnotify was built in.
 */
#include "frontend/platform/LibnotifyPresenter.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

TEST(LibnotifyPresenter, WithoutASessionBusThereIsNoneAndTheReasonIsGiven) {
    const char* was = getenv("DBUS_SESSION_BUS_ADDRESS");
    // Copied because the pointer from getenv may no longer be valid after unsetenv.
    const std::optional<std::string> saved = was ? std::optional<std::string>(was) : std::nullopt;
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    std::string why;
    EXPECT_EQ(LibnotifyPresenter::connect(why), nullptr);
    if (saved) setenv("DBUS_SESSION_BUS_ADDRESS", saved->c_str(), 1);
#ifdef TIPTOE_HAVE_LIBNOTIFY
    EXPECT_EQ(why, "no session bus");
#else
    EXPECT_NE(why.find("no libnotify"), std::string::npos) << why;
#endif
}
