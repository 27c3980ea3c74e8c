#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

/// One value of an enumeration and the name content uses for it.
template <class E>
struct EnumEntry {
    E value;
    const char* name;
};

/// The names of an enumeration's values, for fields read from content. The module that owns
/// the enum specialises it next to the enum:
///
///   template <> struct EnumNames<Enemy_States> {
///       static constexpr const char* typeName = "Enemy_States";
///       static constexpr EnumEntry<Enemy_States> entries[] = {
///           {Enemy_States::IDLE, "IDLE"}, {Enemy_States::Walk, "Walk"}};
///   };
///
/// A field of an enum without a specialisation does not compile.
template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumNames<E>::typeName;
    EnumNames<E>::entries;
};

/// The value named `name`, or false when the enum has no such name.
template <NamedEnum E>
bool enumFromName(std::string_view name, E& out) {
    for (const auto& e : EnumNames<E>::entries)
        if (name == e.name) {
            out = e.value;
            return true;
        }
    return false;
}

/// The name of `value`, or "" when the table lacks it.
template <NamedEnum E>
const char* enumName(E value) {
    for (const auto& e : EnumNames<E>::entries)
        if (e.value == value) return e.name;
    return "";
}

/// "A, B, C": the valid names, for messages.
template <NamedEnum E>
std::string enumNameList() {
    std::string out;
    for (const auto& e : EnumNames<E>::entries) {
        if (!out.empty()) out += ", ";
        out += e.name;
    }
    return out;
}

}  // namespace engine
