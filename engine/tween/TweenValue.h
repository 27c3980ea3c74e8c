#pragma once
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

/// The value types a tween can animate. Quaternions interpolate along the shorter arc; the
/// others component by component.
enum class TweenValueType : uint8_t { Float, Vec2, Vec3, Vec4, Color, Quat };

/// Packs a tweenable value into four floats (quaternions as x, y, z, w) and back, so one
/// tween record holds any of them without allocating.
template <class T>
struct TweenValue;

template <>
struct TweenValue<float> {
    static constexpr TweenValueType type = TweenValueType::Float;
    static Vec4 pack(float v) { return {v, 0, 0, 0}; }
    static float unpack(const Vec4& v) { return v.x; }
};
template <>
struct TweenValue<Vec2> {
    static constexpr TweenValueType type = TweenValueType::Vec2;
    static Vec4 pack(const Vec2& v) { return {v, 0, 0}; }
    static Vec2 unpack(const Vec4& v) { return {v.x, v.y}; }
};
template <>
struct TweenValue<Vec3> {
    static constexpr TweenValueType type = TweenValueType::Vec3;
    static Vec4 pack(const Vec3& v) { return {v, 0}; }
    static Vec3 unpack(const Vec4& v) { return {v.x, v.y, v.z}; }
};
template <>
struct TweenValue<Vec4> {
    static constexpr TweenValueType type = TweenValueType::Vec4;
    static Vec4 pack(const Vec4& v) { return v; }
    static Vec4 unpack(const Vec4& v) { return v; }
};
template <>
struct TweenValue<Color> {
    static constexpr TweenValueType type = TweenValueType::Color;
    static Vec4 pack(const Color& c) { return {c.r, c.g, c.b, c.a}; }
    static Color unpack(const Vec4& v) { return {v.x, v.y, v.z, v.w}; }
};
template <>
struct TweenValue<Quat> {
    static constexpr TweenValueType type = TweenValueType::Quat;
    static Vec4 pack(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
    static Quat unpack(const Vec4& v) { return Quat(v.w, v.x, v.y, v.z); }
};

}  // namespace engine
