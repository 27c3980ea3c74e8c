// The real window under a virtual X display shows what the offscreen renderer shows. Skipped
// where xvfb-run is not installed (scripts/install-deps.sh --with-window adds it), failed there
// under CI.
#include "frontend/DesktopApp.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/RequireSystem.h"
#include "support/TempDir.h"

namespace {

// Pixels are packed three bytes each, row after row, without padding; cell relies on this layout
// for its indexing.
struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
};

// Asking for 3 channels makes stb_image convert the picture to RGB whatever the file holds. The
// pixels are copied so that the library's buffer can be freed here. A missing file leaves the size
// at 0 and rgb empty, which the callers' width checks catch before cell reads a pixel.
Image load(const std::filesystem::path& file) {
    Image im;
    int channels = 0;
    unsigned char* data = stbi_load(file.c_str(), &im.width, &im.height, &channels, 3);
    if (data) {
        im.rgb.assign(data, data + static_cast<size_t>(im.width) * im.height * 3);
        stbi_image_free(data);
    }
    return im;
}

// Mean colour of one cell of a grid over the image, 0..1 per channel.
std::array<double, 3> cell(const Image& im, int cx, int cy, int cells) {
    std::array<double, 3> sum{};
    // Each cell ends where the next begins, so no pixel is lost or counted twice when the size
    // does not divide evenly: at 640 wide and 12 cells, cell 0 covers 0..52 and cell 11 covers
    // 586..639. The image needs at least as many pixels each way as there are cells, or some cells
    // are empty and the mean divides by zero.
    const int x0 = cx * im.width / cells, x1 = (cx + 1) * im.width / cells;
    const int y0 = cy * im.height / cells, y1 = (cy + 1) * im.height / cells;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            for (int c = 0; c < 3; ++c)
                sum[static_cast<size_t>(c)] +=
                    im.rgb[(static_cast<size_t>(y) * im.width + x) * 3 + c];
    // The factor 255 brings the byte sums into 0..1 in the same division as the mean.
    const double n = static_cast<double>((x1 - x0) * (y1 - y0)) * 255.0;
    return {sum[0] / n, sum[1] / n, sum[2] / n};
}

// This is the raw status from std::system, not a decoded exit code, so the tests only compare it
// with 0.
int run(const std::string& command) {
    return std::system(command.c_str());
}

// A file that cannot be opened reads as an empty string, so a missing log shows up as a failed
// search or a blank message.
std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(DesktopApp, WindowUnderXvfbMatchesTheOffscreenLayout) {
    if (run("command -v xvfb-run >/dev/null 2>&1") != 0) SKIP_OR_FAIL("xvfb-run is not installed");
    const TempDir temp;
    const auto& dir = temp.path();
    const std::string tiptoe = TIPTOE_BINARY;
    const std::string common = " --level 1 --size 640x360 --frames 20 --data-dir " + dir.string();
    const auto window = dir / "window.png", offscreen = dir / "offscreen.png";
    // The X and D-Bus client libraries hold allocations to the end; in sanitizer builds that is
    // not this test's subject.
    ASSERT_EQ(run("ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=x11 xvfb-run -a -s '-screen 0 "
                  "1280x720x24' " +
                  tiptoe + common + " --screenshot " + window.string() + " > " +
                  (dir / "window.log").string() + " 2>&1"),
              0)
        << readText(dir / "window.log");
    // The same common options give this run the same level, size and frame count as the window's
    // run.
    ASSERT_EQ(run(tiptoe + " --headless" + common + " --screenshot " + offscreen.string() +
                  " > /dev/null 2>&1"),
              0);
    const Image a = load(window), b = load(offscreen);
    ASSERT_EQ(a.width, 640);
    ASSERT_EQ(a.height, 360);
    ASSERT_EQ(b.width, a.width);
    ASSERT_EQ(b.height, a.height);
    // Frame times differ (the window measures them), so compare the layout cell by cell.
    constexpr int kCells = 12;
    // A cell counts once however many of its channels are off, because the break leaves the
    // channel loop. The tolerance of 0.06 is about 15 steps of 255, and 3 of the 144 cells may
    // exceed it.
    int differing = 0;
    for (int cy = 0; cy < kCells; ++cy)
        for (int cx = 0; cx < kCells; ++cx) {
            const auto ca = cell(a, cx, cy, kCells), cb = cell(b, cx, cy, kCells);
            for (int c = 0; c < 3; ++c)
                if (std::abs(ca[static_cast<size_t>(c)] - cb[static_cast<size_t>(c)]) > 0.06) {
                    ++differing;
                    break;
                }
        }
    EXPECT_LE(differing, 3) << "cells of " << kCells * kCells << " that differ";
}

// The game's own scene change happens in the window as offscreen: a bot pauses level 1 and goes
// Home, and the window's last frame shows the menu the offscreen run shows.
TEST(DesktopApp, WindowFollowsTheGamesSceneChange) {
    if (run("command -v xvfb-run >/dev/null 2>&1") != 0) SKIP_OR_FAIL("xvfb-run is not installed");
    const TempDir temp;
    const auto& dir = temp.path();
    const std::string tiptoe = TIPTOE_BINARY;
    const std::string common = " --level 1 --seed 1 --size 640x360 --frames 620 --script " +
                               std::string(TIPTOE_SOURCE_DIR) + "/content/scripts/level1_pause.txt";
    const auto window = dir / "window.png", offscreen = dir / "offscreen.png";
    // Each run gets its own data directory, w or o, so nothing the window run stores there can
    // affect the offscreen one.
    ASSERT_EQ(run("ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=x11 xvfb-run -a -s '-screen 0 "
                  "1280x720x24' " +
                  tiptoe + common + " --data-dir " + (dir / "w").string() + " --screenshot " +
                  window.string() + " > " + (dir / "window.log").string() + " 2>&1"),
              0)
        << readText(dir / "window.log");
    // The log has to confirm the change: the pictures would also match if both runs had stayed in
    // the level.
    EXPECT_NE(readText(dir / "window.log").find("game: scene Menu"), std::string::npos)
        << readText(dir / "window.log");
    ASSERT_EQ(run(tiptoe + " --headless" + common + " --data-dir " + (dir / "o").string() +
                  " --screenshot " + offscreen.string() + " > /dev/null 2>&1"),
              0);
    const Image a = load(window), b = load(offscreen);
    ASSERT_EQ(a.width, 640);
    ASSERT_EQ(b.width, a.width);
    ASSERT_EQ(b.height, a.height);
    constexpr int kCells = 12;
    int differing = 0;
    for (int cy = 0; cy < kCells; ++cy)
        for (int cx = 0; cx < kCells; ++cx) {
            const auto ca = cell(a, cx, cy, kCells), cb = cell(b, cx, cy, kCells);
            for (int c = 0; c < 3; ++c)
                if (std::abs(ca[static_cast<size_t>(c)] - cb[static_cast<size_t>(c)]) > 0.06) {
                    ++differing;
                    break;
                }
        }
    EXPECT_LE(differing, 3) << "cells of " << kCells * kCells << " that differ";
    // The menu is no gameplay view: its middle is the Play button's colour, not the house.
    const auto middle = cell(a, 6, 8, kCells);
    // Column 6 and row 8 of 12 cover x 320..372 and y 240..269 counted from the top, just below
    // the middle. Only the red channel is checked.
    EXPECT_GT(middle[0], 0.5) << "the Play button under the title";
}

TEST(DesktopApp, SaysHowToRunWithoutADisplay) {
    const TempDir temp;
    const auto& dir = temp.path();
    const auto log = dir / "out.log";
    const std::string tiptoe = TIPTOE_BINARY;
    // Clearing these variables makes the program see no display even when the tests run on a
    // desktop, and without --headless it has to ask for a window.
    const int status =
        run("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + tiptoe +
            " --level 1 --data-dir " + dir.string() + " > " + log.string() + " 2>&1");
    EXPECT_NE(status, 0);
    const std::string text = readText(log);
    EXPECT_NE(text.find("--headless"), std::string::npos) << text;
    EXPECT_NE(text.find("xvfb-run -a"), std::string::npos) << text;
    // Standard error goes into the same log, so exactly one newline means that nothing else was
    // printed on either stream.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << "one line:\n" << text;
}

TEST(DesktopApp, AsksForAWindowOnlyWithADesktopSession) {
    struct Case {
        const char *display, *wayland, *driver;
        bool session;
    };
    // An empty variable counts as unset. A named driver needs its own display: x11 is refused with
    // only Wayland set, and wayland with only DISPLAY set. kmsdrm is accepted with neither.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, false},   {"", "", nullptr, false},
        {":0", nullptr, nullptr, true},       {nullptr, "wayland-0", nullptr, true},
        {nullptr, "wayland-0", "x11", false}, {":0", nullptr, "wayland", false},
        {nullptr, nullptr, "kmsdrm", true},   {":1", nullptr, "x11", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DesktopApp::desktopSessionFor(c.display, c.wayland, c.driver), c.session)
            << (c.display ? c.display : "-") << " " << (c.wayland ? c.wayland : "-") << " "
            << (c.driver ? c.driver : "-");
}
