#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/ui/Alignment.h"
#include "engine/ui/Graphic.h"

namespace engine {

/// A string drawn in the element's rectangle. With best fit on, the size used is the largest
/// whole size from maxSize down to minSize at which the text fits the rectangle (minSize when
/// none does).
///
/// Fitting here is a deterministic estimate, so headless runs and tests agree everywhere:
/// every character (UTF-8 code point) advances 0.55 x size, lines are 1.2 x size tall, text
/// breaks at any character when a line is full and at '\n'. The front end draws real glyphs at
/// the size this chooses.
class Text : public Graphic {
public:
    static constexpr float kAdvance = 0.55f;
    static constexpr float kLineHeight = 1.2f;

    std::string text;
    int fontSize = 14;
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;
    Alignment alignment = Alignment::UpperLeft;

    void setText(std::string s) { text = std::move(s); }
    void setBestFit(bool on) { bestFit = on; }
    /// The size the text is drawn at: fontSize, or the best fit for the current rectangle.
    int fontSizeUsed() const;
    /// Whether `text` at `size` fits a box of `box` canvas units under the estimate above.
    static bool fits(std::string_view text, int size, Vec2 box);
    /// Code points in a UTF-8 string.
    static size_t characterCount(std::string_view text);

    static void describe(Description<Text>& d);

private:
    // Best fit is searched again only when its inputs change.
    mutable std::string cachedText_;
    mutable Vec2 cachedBox_{-1};
    mutable int cachedMin_ = 0, cachedMax_ = 0, cachedSize_ = 0;
};

}  // namespace engine
