#pragma once
#include <span>
#include <string_view>

/// One kind of design event: its name pattern, who sends it and when. In a pattern, {level}
/// stands for the current level and {id} for a tool number (decimal, no leading zeros), {msg}
/// for any text, the empty text too.
struct DesignEvent {
    std::string_view pattern;
    std::string_view sender;
    std::string_view when;
};

/// The complete list of design events the game sends (Constant::LogDesignEvent). A new event
/// gets its line here; the catalogue tests check every sender in the code and the shipped
/// content against it, and every line against a sender.
class DesignEvents {
public:
    static std::span<const DesignEvent> catalogue();
    /// The first entry whose pattern `name` fits, or null for an event not in the catalogue.
    static const DesignEvent* find(std::string_view name);
    /// Whether `name` fits `pattern`.
    static bool matches(std::string_view pattern, std::string_view name);
};
