/*
 * Checks that a sprite takes its size from a PNG's header, and that an image uses that size and
 * its fill settings. The loading test writes small hand-built files and reads either the size or
 * an error message. The image test uses a sprite made in memory and compares the visible rectangle
 * for each fill direction.
 */
#include "engine/ui/Sprite.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "UiTestScene.h"
#include "support/TempDir.h"

using namespace engine;
using uitest::UiScene;

namespace {

std::filesystem::path writeFile(const std::string& name, const std::string& bytes) {
    // Static, so calls share one directory that lasts until the program exits and the returned
    // paths stay valid.
    static const TempDir dir;
    return dir.write(name, bytes);
}

// The 8-byte signature and the start of the header chunk of a PNG of w x h.
std::string pngHeader(uint32_t w, uint32_t h) {
    std::string s("\x89PNG\r\n\x1a\n", 8);
    // The length is given because the text starts with zero bytes, where a plain C string would
    // end.
    s += std::string("\0\0\0\x0dIHDR", 8);
    // Width and height are written high byte first: 300 is 0x12c, stored as 00 00 01 2c.
    for (uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8)
            s += static_cast<char>((v >> shift) & 0xff);
    // These bytes end the header's data. No checksum or pixels follow, so loading must succeed on
    // the header alone.
    return s + std::string("\x08\x06\0\0\0", 5);
}

TEST(Sprite, SizeComesFromThePngHeader) {
    std::string error;
    // The height's two low bytes differ, so reading them in the wrong order would give another
    // number.
    auto sprite = Sprite::loadAsset(writeFile("bar.png", pngHeader(300, 0x1234)), error);
    ASSERT_TRUE(sprite) << error;
    EXPECT_EQ(sprite->width(), 300);
    EXPECT_EQ(sprite->height(), 0x1234);

    struct Bad {
        const char* name;
        std::string bytes;
        const char* message;
    };
    // Cutting at 20 bytes keeps the signature, chunk start and width (8 + 8 + 4) but loses the
    // height.
    const Bad bad[] = {
        {"text.png", "not a picture at all, just words", "not a PNG"},
        {"short.png", pngHeader(10, 10).substr(0, 20), "not a PNG"},
        {"empty.png", pngHeader(0, 10), "invalid size"},
    };
    for (const Bad& b : bad) {
        // Cleared so that a message left by the previous case cannot satisfy this one.
        error.clear();
        EXPECT_FALSE(Sprite::loadAsset(writeFile(b.name, b.bytes), error)) << b.name;
        EXPECT_NE(error.find(b.message), std::string::npos) << error;
    }
    EXPECT_FALSE(Sprite::loadAsset("/nonexistent/tiptoe.png", error));
    EXPECT_NE(error.find("cannot be opened"), std::string::npos);
}

TEST(Sprite, ImageTakesItsNativeSizeAndFills) {
    UiScene s;
    RectTransform& rt = s.element("Bar", {200, 100}, {10, 10});
    Image& image = rt.object().addComponent<Image>();
    image.setSprite(Sprite::make(120, 30));
    image.setNativeSize();
    EXPECT_EQ(rt.size(), Vec2(120, 30));
    rt.setAnchors({0, 0}, {0.5f, 0});  // stretched: the size still comes out native
    image.setNativeSize();
    EXPECT_EQ(rt.size(), Vec2(120, 30));
    // Changing the anchors changes the size they produce, so the native size is set again before
    // the position is fixed.
    rt.setAnchors(Vec2(0), Vec2(0));
    image.setNativeSize();
    rt.setAnchoredPosition({200, 100});  // x 140..260, y 85..115

    image.imageType = ImageType::Filled;
    // Amounts above 1 are clamped when set.
    image.setFillAmount(1.5f);
    EXPECT_EQ(image.fillAmount, 1);
    image.setFillAmount(0.25f);
    struct Case {
        FillDirection direction;
        Rect visible;
    };
    const Case cases[] = {
        {FillDirection::LeftToRight, {{140, 85}, {170, 115}}},
        {FillDirection::RightToLeft, {{230, 85}, {260, 115}}},
        {FillDirection::BottomToTop, {{140, 85}, {260, 92.5f}}},
        {FillDirection::TopToBottom, {{140, 107.5f}, {260, 115}}},
    };
    // A quarter of the width is 30 and a quarter of the height 7.5, measured from the edge where
    // the fill starts: bottom to top ends at 85 + 7.5 = 92.5.
    for (const Case& c : cases) {
        image.fillDirection = c.direction;
        EXPECT_EQ(image.visibleCanvasRect(), c.visible) << static_cast<int>(c.direction);
    }
    // The fill amount is still 0.25, but a simple image ignores it and shows its whole rectangle.
    image.imageType = ImageType::Simple;
    EXPECT_EQ(image.visibleCanvasRect(), rt.canvasRect());
}

}  // namespace
