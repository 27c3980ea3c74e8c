#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include "UiTestScene.h"

using namespace engine;
using uitest::UiScene;

namespace {

// Box 110 x 24, sizes 10..20. Under the estimate (advance 0.55 s, line 1.2 s) a size s holds
// floor(200 / s) characters a line, and 24 units hold one line at 11..20 and two at 10.
TEST(Text, BestFitShrinksTheSizeOnceTheTextOutgrowsTheBox) {
    struct Case {
        size_t length;
        int expected;
    };
    const Case cases[] = {
        {1, 20},   // anything short gets the largest size
        {10, 20},  // 10 characters of 11 units: exactly the width
        {11, 18},  // 200 / 11 = 18.2
        {12, 16},  // 200 / 12 = 16.7
        {20, 10},  // one line of 20 at size 10
        {40, 10},  // two lines of 20 at size 10
        {41, 10},  // three lines fit nowhere: the minimum
    };
    UiScene s;
    Text& text = s.element("Desc", {200, 200}, {110, 24}).object().addComponent<Text>();
    text.minSize = 10;
    text.maxSize = 20;
    text.fontSize = 14;
    for (const Case& c : cases) {
        text.setText(std::string(c.length, 'x'));
        text.setBestFit(false);
        EXPECT_EQ(text.fontSizeUsed(), 14) << "without best fit the size is the font size";
        text.setBestFit(true);
        EXPECT_EQ(text.fontSizeUsed(), c.expected) << c.length << " characters";
    }
}

TEST(Text, BestFitFollowsTheRectangleAndCountsCharactersNotBytes) {
    UiScene s;
    RectTransform& rt = s.element("Desc", {200, 200}, {110, 24});
    Text& text = rt.object().addComponent<Text>();
    text.minSize = 10;
    text.maxSize = 20;
    text.setBestFit(true);
    text.setText(
        "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");
    EXPECT_EQ(Text::characterCount(text.text), 10u);
    EXPECT_EQ(text.fontSizeUsed(), 20) << "ten two-byte characters fit like ten letters";
    rt.setSizeDelta({55, 24});
    EXPECT_EQ(text.fontSizeUsed(), 10) << "a narrower box shrinks the text at once";
    text.setText("abcd\nefgh");
    EXPECT_EQ(text.fontSizeUsed(), 10) << "a line break costs a second line";
    EXPECT_TRUE(Text::fits("abcd", 20, {55, 24}));
    EXPECT_FALSE(Text::fits("abcd\nefgh", 20, {55, 24}));
}

}  // namespace
