#pragma once
#include <string>
#include <type_traits>

#include "engine/core/TypeInfo.h"
#include "engine/core/Value.h"

namespace engine {

/// The argument kind of a C++ parameter type of a named operation.
template <class A>
constexpr ArgKind argKindOf() {
    using T = std::decay_t<A>;
    if constexpr (std::is_same_v<T, int>)
        return ArgKind::Int;
    else if constexpr (std::is_enum_v<T>)
        return ArgKind::Int;
    else if constexpr (std::is_same_v<T, float>)
        return ArgKind::Float;
    else if constexpr (std::is_same_v<T, bool>)
        return ArgKind::Bool;
    else if constexpr (std::is_same_v<T, std::string>)
        return ArgKind::String;
    else if constexpr (std::is_same_v<T, Vec2>)
        return ArgKind::Vec2;
    else if constexpr (std::is_same_v<T, Vec3>)
        return ArgKind::Vec3;
    else if constexpr (std::is_same_v<T, SceneObject*>)
        return ArgKind::Object;
    else
        static_assert(sizeof(T) == 0, "unsupported operation argument type");
}

/// Converts an operation argument to the parameter type; numbers convert among themselves and
/// a missing argument gives the type's default.
template <class A>
std::decay_t<A> valueAs(const Value& v) {
    using T = std::decay_t<A>;
    if constexpr (std::is_same_v<T, int> || std::is_enum_v<T> || std::is_same_v<T, float> ||
                  std::is_same_v<T, bool>) {
        if (auto* i = std::get_if<int>(&v)) return static_cast<T>(*i);
        if (auto* f = std::get_if<float>(&v)) return static_cast<T>(*f);
        if (auto* b = std::get_if<bool>(&v)) return static_cast<T>(*b);
        return T{};
    } else {
        if (auto* x = std::get_if<T>(&v)) return *x;
        return T{};
    }
}

}  // namespace engine
