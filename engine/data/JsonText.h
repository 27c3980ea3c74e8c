#pragma once
#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Reads the JSON files of the game and quotes their values in messages, both bounded: a file
/// nesting arrays or objects deeper than kMaxDepth is refused before it is parsed (so nothing
/// recurses that deep), and a quoted value is cut at a few dozen characters.
class JsonText {
public:
    static constexpr int kMaxDepth = 256;

    /// Where and why a text is not JSON the game reads; line and column count from 1.
    struct Problem {
        size_t line = 1;
        size_t column = 1;
        std::string message;
    };

    /// Parses `text` into `doc`; on failure `doc` is left null and the problem is returned.
    static std::optional<Problem> parse(std::string_view text, nlohmann::json& doc);

    /// `value` as JSON text of at most about `limit` characters, cut with "…".
    static std::string excerpt(const nlohmann::json& value, size_t limit = 80);
};

}  // namespace engine
