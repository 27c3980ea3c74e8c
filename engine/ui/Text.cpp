/*
 * Chooses a font size by estimate: fontSizeUsed() tries sizes with fits(), which wraps the text by
 * character count and compares the total height with the box. The last result is kept with its
 * inputs, so repeated calls with the same text, box and limits skip the search.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

size_t Text::characterCount(std::string_view text) {
    size_t n = 0;
    // Continuation bytes have the form 10xxxxxx and are not counted, so a two-byte letter counts
    // as 1.
    for (const char c : text)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

bool Text::fits(std::string_view text, int size, Vec2 box) {
    if (size <= 0) return false;
    // A little slack, so a box sized exactly for a text in decimal numbers holds it in floats.
    constexpr float kSlack = 1e-3f;
    const float s = static_cast<float>(size);
    const auto perLine = static_cast<size_t>(std::floor(box.x / (kAdvance * s) + kSlack));
    // No character fits on a line here, and returning also avoids dividing by zero below.
    if (perLine == 0) return text.empty() && kLineHeight * s <= box.y + kSlack;
    size_t lines = 0;
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        const std::string_view line = text.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        const size_t chars = characterCount(line);
        // An empty line still takes one row; 25 characters at 10 per line round up to 3 rows.
        lines += chars == 0 ? 1 : (chars + perLine - 1) / perLine;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return static_cast<float>(lines) * kLineHeight * s <= box.y + kSlack;
}

int Text::fontSizeUsed() const {
    if (!bestFit) return fontSize;
    const RectTransform* rt = rectTransform();
    const Vec2 box = rt ? rt->size() : Vec2(0);
    if (box == cachedBox_ && minSize == cachedMin_ && maxSize == cachedMax_ && text == cachedText_)
        return cachedSize_;
    int chosen = minSize;
    // With maxSize below minSize the loop does not run and minSize is used.
    for (int size = maxSize; size >= minSize; --size)
        if (fits(text, size, box)) {
            chosen = size;
            break;
        }
    // Assigning reuses the cache's capacity; only a longer text than ever before allocates.
    cachedText_ = text;
    cachedBox_ = box;
    cachedMin_ = minSize;
    cachedMax_ = maxSize;
    cachedSize_ = chosen;
    return chosen;
}

void Text::describe(Description<Text>& d) {
    d.base<Graphic>()
        .field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("bestFit", &Text::bestFit)
        .field("minSize", &Text::minSize)
        .field("maxSize", &Text::maxSize)
        .field("alignment", &Text::alignment);
}

}  // namespace engine
