#pragma once
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Asset.h"
#include "engine/data/EnumNames.h"
#include "engine/data/ReadContext.h"
#include "engine/data/TextQuote.h"

namespace engine {

/// How a C++ field type is read from JSON and copied with its object. Specialised per type;
/// a field of a type without traits does not compile.
template <class F, class Enable = void>
struct FieldTraits;

// The JSON work of the readers below lives in FieldTraits.cpp, so that headers declaring
// fields need only the forward declarations of the JSON types.
namespace detail {
const char* jsonTypeName(const nlohmann::json& j);
bool isNull(const nlohmann::json& j);
/// The number in `j`, or nothing with an error reported.
std::optional<double> readNumber(const nlohmann::json& j, ReadContext& ctx);
/// The integer in `j`, or nothing with an error reported.
std::optional<long long> readInteger(const nlohmann::json& j, ReadContext& ctx);
/// Fills `out` from an array of `n` numbers; false with an error reported otherwise.
bool readFloats(const nlohmann::json& j, int n, float* out, ReadContext& ctx);
/// The string in `j`, or nothing with "expected <what>, got ..." reported.
std::optional<std::string> readString(const nlohmann::json& j, const char* what, ReadContext& ctx);
/// The size of the array in `j`, or nothing with an error reported.
std::optional<size_t> arraySize(const nlohmann::json& j, ReadContext& ctx);
const nlohmann::json& element(const nlohmann::json& j, size_t i);
/// The name in `j` of a value of the enum `typeName`, or nothing with an error reported.
std::optional<std::string> readName(const nlohmann::json& j, const char* typeName,
                                    ReadContext& ctx);
}  // namespace detail

template <class F>
struct FieldTraits<F, std::enable_if_t<std::is_arithmetic_v<F> && !std::is_same_v<F, bool>>> {
    static void read(F& out, const nlohmann::json& j, ReadContext& ctx) {
        if constexpr (std::is_integral_v<F>) {
            if (const auto v = detail::readInteger(j, ctx)) out = static_cast<F>(*v);
        } else {
            if (const auto v = detail::readNumber(j, ctx)) out = static_cast<F>(*v);
        }
    }
    static void copy(const F& src, F& dst, const CopyContext&) { dst = src; }
};

template <>
struct FieldTraits<bool> {
    static void read(bool& out, const nlohmann::json& j, ReadContext& ctx);
    static void copy(const bool& src, bool& dst, const CopyContext&) { dst = src; }
};

template <>
struct FieldTraits<std::string> {
    static void read(std::string& out, const nlohmann::json& j, ReadContext& ctx);
    static void copy(const std::string& src, std::string& dst, const CopyContext&) { dst = src; }
};

/// Vectors read from arrays of 2, 3 or 4 numbers.
template <class V>
struct VecFieldTraits {
    static constexpr int N = V::length();
    static void read(V& out, const nlohmann::json& j, ReadContext& ctx) {
        float v[N];
        if (!detail::readFloats(j, N, v, ctx)) return;
        for (int i = 0; i < N; ++i)
            out[i] = v[i];
    }
    static void copy(const V& src, V& dst, const CopyContext&) { dst = src; }
};
template <>
struct FieldTraits<Vec2> : VecFieldTraits<Vec2> {};
template <>
struct FieldTraits<Vec3> : VecFieldTraits<Vec3> {};
template <>
struct FieldTraits<Vec4> : VecFieldTraits<Vec4> {};

/// Colours read from [r, g, b] or [r, g, b, a] with components 0..1.
template <>
struct FieldTraits<Color> {
    static void read(Color& out, const nlohmann::json& j, ReadContext& ctx);
    static void copy(const Color& src, Color& dst, const CopyContext&) { dst = src; }
};

/// Arrays of any readable type.
template <class E>
struct FieldTraits<std::vector<E>> {
    static void read(std::vector<E>& out, const nlohmann::json& j, ReadContext& ctx) {
        const auto size = detail::arraySize(j, ctx);
        if (!size) return;
        out.assign(*size, E{});
        for (size_t i = 0; i < *size; ++i)
            FieldTraits<E>::read(out[i], detail::element(j, i), ctx);
    }
    static void copy(const std::vector<E>& src, std::vector<E>& dst, const CopyContext& ctx) {
        dst.assign(src.size(), E{});
        for (size_t i = 0; i < src.size(); ++i)
            FieldTraits<E>::copy(src[i], dst[i], ctx);
    }
};

/// Asset references read from a content-relative path and shared when copied.
template <class A>
struct FieldTraits<std::shared_ptr<const A>, std::enable_if_t<std::is_base_of_v<Asset, A>>> {
    static void read(std::shared_ptr<const A>& out, const nlohmann::json& j, ReadContext& ctx) {
        if (detail::isNull(j)) {
            out.reset();
            return;
        }
        const auto path = detail::readString(j, "an asset path", ctx);
        if (!path) return;
        std::string error;
        out = ctx.assets().load<A>(*path, error);
        if (!out) ctx.error(error);
    }
    static void copy(const std::shared_ptr<const A>& src, std::shared_ptr<const A>& dst,
                     const CopyContext&) {
        dst = src;
    }
};

namespace detail {
/// Reads an object path (relative to the file's root, "" or "." being the root itself):
/// `set(object, path)` runs once the whole tree is built. The field it fills lives in a
/// component of that tree, which outlives the resolution.
void readObjectPath(const nlohmann::json& j, ReadContext& ctx,
                    std::function<void(SceneObject&, const std::string&)> set);

/// Reads a component reference: `set` gets the first component of type T (or deriving from T)
/// on the object at the path; an object without one is an error.
template <class T, class Set>
void readComponentPath(const nlohmann::json& j, ReadContext& ctx, Set set) {
    readObjectPath(j, ctx, [set, &ctx](SceneObject& o, const std::string& path) {
        if (T* t = o.getComponent<T>()) {
            set(t);
            return;
        }
        const TypeInfo* info = o.typeInfoOf(std::type_index(typeid(T)));
        ctx.error("object '" + (path.empty() ? std::string(".") : TextQuote::of(path)) +
                  "' has no " + (info ? info->name : std::string("component of the field's type")));
    });
}
}  // namespace detail

/// Object references read from a path of names relative to the file's root ("" or "." is the
/// root itself, null is no reference). The pointer is set once the whole tree is built.
template <>
struct FieldTraits<SceneObject*> {
    static void read(SceneObject*& out, const nlohmann::json& j, ReadContext& ctx);
    static void copy(SceneObject* const& src, SceneObject*& dst, const CopyContext& ctx) {
        dst = src ? ctx.map(src) : nullptr;
    }
};

/// Transform references: the transform of the object at the path.
template <>
struct FieldTraits<Transform*> {
    static void read(Transform*& out, const nlohmann::json& j, ReadContext& ctx);
    static void copy(Transform* const& src, Transform*& dst, const CopyContext& ctx) {
        dst = src ? &ctx.map(&src->object())->transform() : nullptr;
    }
};

namespace detail {
/// The copy of a component reference: the copy's own component when the target is inside the
/// copied tree, the target itself otherwise.
template <class T>
T* mapComponent(T* src, const CopyContext& ctx) {
    return src ? dynamic_cast<T*>(ctx.map(static_cast<Component*>(src))) : nullptr;
}
}  // namespace detail

/// Component references: the first component of type T (or deriving from T) on the object at
/// the path; an object without one is an error.
template <class T>
struct FieldTraits<T*, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static void read(T*& out, const nlohmann::json& j, ReadContext& ctx) {
        out = nullptr;
        if (detail::isNull(j)) return;
        detail::readComponentPath<T>(j, ctx, [&out](T* t) { out = t; });
    }
    static void copy(T* const& src, T*& dst, const CopyContext& ctx) {
        dst = detail::mapComponent(src, ctx);
    }
};

/// Weak component references, read and copied like plain ones; they read as null once the
/// target is destroyed.
template <class T>
struct FieldTraits<WeakRef<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static void read(WeakRef<T>& out, const nlohmann::json& j, ReadContext& ctx) {
        out = WeakRef<T>();
        if (detail::isNull(j)) return;
        detail::readComponentPath<T>(j, ctx, [&out](T* t) { out = WeakRef<T>(t); });
    }
    static void copy(const WeakRef<T>& src, WeakRef<T>& dst, const CopyContext& ctx) {
        dst = WeakRef<T>(detail::mapComponent(src.get(), ctx));
    }
};

/// Enumerations read by name (see EnumNames).
template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static_assert(NamedEnum<E>, "an enum field needs an EnumNames<E> specialisation");
    static void read(E& out, const nlohmann::json& j, ReadContext& ctx) {
        const auto name = detail::readName(j, EnumNames<E>::typeName, ctx);
        if (name && !enumFromName(*name, out))
            ctx.error(std::string("unknown ") + EnumNames<E>::typeName + " '" +
                      TextQuote::of(*name) + "'; expected one of: " + enumNameList<E>());
    }
    static void copy(const E& src, E& dst, const CopyContext&) { dst = src; }
};

}  // namespace engine
