/*
 * Reads single JSON values into component fields. A value of the wrong shape is reported through
 * the ReadContext and the reader returns without throwing, so plain fields keep the value they
 * had. Object and transform references work in two steps: the field is set to null at once, and a
 * callback given to the context fills it when the path is resolved.
 */
#include "engine/data/FieldTraits.h"

#include <nlohmann/json.hpp>

#include "engine/data/JsonText.h"

namespace engine {

namespace detail {

const char* jsonTypeName(const nlohmann::json& j) {
    return j.type_name();
}

bool isNull(const nlohmann::json& j) {
    return j.is_null();
}

std::optional<double> readNumber(const nlohmann::json& j, ReadContext& ctx) {
    if (!j.is_number()) {
        ctx.error(std::string("expected a number, got ") + jsonTypeName(j));
        return std::nullopt;
    }
    return j.get<double>();
}

std::optional<long long> readInteger(const nlohmann::json& j, ReadContext& ctx) {
    if (!j.is_number()) {
        ctx.error(std::string("expected a number, got ") + jsonTypeName(j));
        return std::nullopt;
    }
    // A number written as 2.0 is refused too, since the library stores it as floating point. The
    // message quotes the value because the type name would only say "number".
    if (!j.is_number_integer()) {
        ctx.error("expected an integer, got " + JsonText::excerpt(j));
        return std::nullopt;
    }
    return j.get<long long>();
}

// On failure `out` may be partly written: [1, 2, "x"] stores two floats before it returns false.
// Callers should read into a temporary, as VecFieldTraits does.
bool readFloats(const nlohmann::json& j, int n, float* out, ReadContext& ctx) {
    const auto size = static_cast<size_t>(n);
    if (!j.is_array() || j.size() != size) {
        ctx.error("expected an array of " + std::to_string(n) + " numbers, got " +
                  JsonText::excerpt(j));
        return false;
    }
    for (size_t i = 0; i < size; ++i) {
        if (!j[i].is_number()) {
            ctx.error("expected an array of " + std::to_string(n) + " numbers, got " +
                      JsonText::excerpt(j));
            return false;
        }
        out[i] = j[i].get<float>();
    }
    return true;
}

std::optional<std::string> readString(const nlohmann::json& j, const char* what, ReadContext& ctx) {
    if (!j.is_string()) {
        ctx.error(std::string("expected ") + what + ", got " + jsonTypeName(j));
        return std::nullopt;
    }
    return j.get<std::string>();
}

// An empty array gives 0, which is still a result; only a value that is not an array gives
// nothing.
std::optional<size_t> arraySize(const nlohmann::json& j, ReadContext& ctx) {
    if (!j.is_array()) {
        ctx.error(std::string("expected an array, got ") + jsonTypeName(j));
        return std::nullopt;
    }
    return j.size();
}

// The index is not checked, so `i` must be below the size that arraySize gave.
const nlohmann::json& element(const nlohmann::json& j, size_t i) {
    return j[i];
}

// Checks only that the value is a string; whether the enum has that name is for the caller to test
// with enumFromName.
std::optional<std::string> readName(const nlohmann::json& j, const char* typeName,
                                    ReadContext& ctx) {
    if (!j.is_string()) {
        ctx.error(std::string("expected a name of ") + typeName + ", got " + JsonText::excerpt(j));
        return std::nullopt;
    }
    return j.get<std::string>();
}

// JSON null is an error here, so callers for which null means "no reference" must handle it first.
void readObjectPath(const nlohmann::json& j, ReadContext& ctx,
                    std::function<void(SceneObject&, const std::string&)> set) {
    const auto path = readString(j, "an object path", ctx);
    if (!path) return;
    // The callback owns its copies of `set` and the path, as it may run after this function has
    // returned.
    ctx.resolveObject(*path,
                      [set = std::move(set), path = *path](SceneObject& o) { set(o, path); });
}

}  // namespace detail

void FieldTraits<bool>::read(bool& out, const nlohmann::json& j, ReadContext& ctx) {
    // Numbers are not converted, so 0 and 1 are errors.
    if (!j.is_boolean()) {
        ctx.error(std::string("expected true or false, got ") + detail::jsonTypeName(j));
        return;
    }
    out = j.get<bool>();
}

void FieldTraits<std::string>::read(std::string& out, const nlohmann::json& j, ReadContext& ctx) {
    if (const auto s = detail::readString(j, "a string", ctx)) out = *s;
}

void FieldTraits<Color>::read(Color& out, const nlohmann::json& j, ReadContext& ctx) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) {
        ctx.error("expected a colour [r, g, b] or [r, g, b, a], got " + JsonText::excerpt(j));
        return;
    }
    // Alpha starts at 1, so [0.2, 0.4, 0.6] reads as opaque. Filling a local array first leaves
    // `out` unchanged when a later component is not a number.
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) {
            ctx.error("expected a colour of numbers, got " + JsonText::excerpt(j));
            return;
        }
        c[i] = j[i].get<float>();
    }
    out = {c[0], c[1], c[2], c[3]};
}

void FieldTraits<SceneObject*>::read(SceneObject*& out, const nlohmann::json& j, ReadContext& ctx) {
    // Cleared first, so a path that is malformed or never resolved leaves null rather than an old
    // pointer.
    out = nullptr;
    if (j.is_null()) return;
    // The callback holds the field's address, so the field must not move before resolution. The
    // vector reader keeps to this by sizing the vector before it reads the elements.
    detail::readObjectPath(j, ctx, [&out](SceneObject& o, const std::string&) { out = &o; });
}

void FieldTraits<Transform*>::read(Transform*& out, const nlohmann::json& j, ReadContext& ctx) {
    out = nullptr;
    if (j.is_null()) return;
    detail::readObjectPath(j, ctx,
                           [&out](SceneObject& o, const std::string&) { out = &o.transform(); });
}

}  // namespace engine
