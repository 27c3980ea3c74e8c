#include "engine/data/JsonText.h"

#include <nlohmann/json.hpp>

#include "engine/data/TextQuote.h"

namespace engine {

namespace {

using nlohmann::json;

JsonText::Problem problemAt(std::string_view text, size_t offset, std::string message) {
    JsonText::Problem p;
    p.message = std::move(message);
    const size_t end = std::min(offset, text.size());
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++p.line;
            p.column = 1;
        } else {
            ++p.column;
        }
    }
    return p;
}

/// Offset of the first bracket that opens level kMaxDepth + 1, if any (strings skipped).
std::optional<size_t> tooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > JsonText::kMaxDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::nullopt;
}

/// Writes at most a little past `limit` characters; each level writes before it goes deeper,
/// so this never recurses more than `limit` levels.
void write(const json& j, std::string& out, size_t limit) {
    if (out.size() > limit) return;
    if (j.is_object()) {
        out += '{';
        bool first = true;
        for (const auto& [key, value] : j.items()) {
            if (out.size() > limit) return;
            if (!first) out += ", ";
            first = false;
            out += json(key.substr(0, limit)).dump(-1, ' ', false, json::error_handler_t::replace);
            out += ": ";
            write(value, out, limit);
        }
        out += '}';
    } else if (j.is_array()) {
        out += '[';
        bool first = true;
        for (const json& value : j) {
            if (out.size() > limit) return;
            if (!first) out += ", ";
            first = false;
            write(value, out, limit);
        }
        out += ']';
    } else if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        out += json(s.substr(0, limit + 1)).dump(-1, ' ', false, json::error_handler_t::replace);
    } else {
        out += j.dump();
    }
}

}  // namespace

std::optional<JsonText::Problem> JsonText::parse(std::string_view text, json& doc) {
    doc = nullptr;
    if (const auto at = tooDeep(text))
        return problemAt(
            text, *at,
            "arrays and objects nest deeper than " + std::to_string(kMaxDepth) + " levels");
    try {
        doc = json::parse(text.begin(), text.end());
        return std::nullopt;
    } catch (const json::parse_error& e) {
        // The library's own words without its "[json.exception...] ... column N: " prefix.
        std::string what = e.what();
        if (const size_t col = what.find("column "); col != std::string::npos)
            if (const size_t colon = what.find(": ", col); colon != std::string::npos)
                what = what.substr(colon + 2);
        doc = nullptr;
        return problemAt(text, e.byte > 0 ? e.byte - 1 : 0, TextQuote::of(what, 200));
    } catch (const json::out_of_range& e) {
        // A number too large for a double ("1e400"): the library names the number but not its
        // place, so the first place it stands is reported.
        std::string what = e.what();
        size_t at = 0;
        if (const size_t open = what.find("parsing '"); open != std::string::npos) {
            const size_t start = open + 9;
            const std::string number = what.substr(start, what.find('\'', start) - start);
            at = std::min(text.find(number), text.size());
            what = "number too large: " + number;
        }
        doc = nullptr;
        return problemAt(text, at, TextQuote::of(what, 200));
    }
}

std::string JsonText::excerpt(const json& value, size_t limit) {
    std::string out;
    write(value, out, limit);
    if (out.size() <= limit) return out;
    size_t cut = limit;
    // Never in the middle of a UTF-8 sequence.
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0u) == 0x80u)
        --cut;
    out.resize(cut);
    return out + "…";
}

}  // namespace engine
