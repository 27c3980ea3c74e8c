/*
 * Turns text into something a message can print: printable ASCII and well-formed UTF-8 are copied,
 * other bytes are escaped, and output stops growing once it reaches the limit.
 */
#include "engine/data/TextQuote.h"

#include <cstdint>
#include <cstdio>

namespace engine {

namespace {

/// Length of the well-formed UTF-8 sequence at `s[i]` (2 to 4 bytes), or 0.
size_t utf8Length(std::string_view s, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    const uint8_t lead = byte(i);
    size_t n = 0;
    uint32_t cp = 0;
    // C0 and C1 could only start overlong forms, and F5 upward would pass U+10FFFF, so none of
    // them counts as a lead byte. E2 82 AC builds up 0x2, 0x82, then 0x20AC.
    if (lead >= 0xC2 && lead <= 0xDF) {
        n = 2;
        cp = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3;
        cp = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4;
        cp = lead & 0x07u;
    } else {
        return 0;
    }
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0u) != 0x80u) return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3Fu);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are not text.
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

}  // namespace

std::string TextQuote::of(std::string_view text, size_t limit) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        // The limit counts output bytes and is tested between pieces, so no escape or sequence is
        // split: the last piece may run up to three bytes over, and the cut mark comes on top.
        if (out.size() >= limit) return out + "…";
        const auto c = static_cast<uint8_t>(text[i]);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else if (const size_t n = c >= 0x80 ? utf8Length(text, i) : 0; n > 0) {
            out.append(text.substr(i, n));
            i += n;
            continue;
        } else {
            // Only this one byte is consumed, so reading resumes right after it: E2 41 gives
            // "\xe2A".
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
        ++i;
    }
    return out;
}

}  // namespace engine
