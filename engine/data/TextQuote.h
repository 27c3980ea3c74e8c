#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// What a message quotes of text it read: control bytes and bytes that are not UTF-8 are
/// escaped (`\n`, `\x01`), and anything longer than `limit` bytes is cut with "…", so a hostile
/// file can neither flood a message nor put raw bytes on a terminal.
class TextQuote {
public:
    static constexpr size_t kLimit = 80;
    static std::string of(std::string_view text, size_t limit = kLimit);
};

}  // namespace engine
