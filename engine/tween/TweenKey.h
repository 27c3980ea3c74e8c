#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine {

/// Names of the transform properties; transform tweens are keyed by their object and one of
/// these, so a second move of the same object replaces the first.
namespace TweenProperty {
inline constexpr std::string_view kPosition = "position";
inline constexpr std::string_view kPositionX = "position.x";
inline constexpr std::string_view kPositionY = "position.y";
inline constexpr std::string_view kPositionZ = "position.z";
inline constexpr std::string_view kRotation = "rotation";
inline constexpr std::string_view kRotationX = "rotation.x";
inline constexpr std::string_view kRotationY = "rotation.y";
inline constexpr std::string_view kRotationZ = "rotation.z";
inline constexpr std::string_view kScale = "scale";
inline constexpr std::string_view kShakePosition = "shake.position";
inline constexpr std::string_view kShakeRotation = "shake.rotation";
}  // namespace TweenProperty

/// What a tween animates: a target and one of its properties. Starting a tween with the key of
/// a running one replaces it. Named properties hash their name; member fields use their offset
/// in the target, so the two kinds never collide.
struct TweenKey {
    const void* target = nullptr;
    uint64_t property = 0;

    bool operator==(const TweenKey&) const = default;

    static constexpr uint64_t kFieldBit = uint64_t{1} << 63;

    /// FNV-1a of the name, top bit clear.
    static constexpr uint64_t hashName(std::string_view name) {
        uint64_t h = 14695981039346656037ull;
        for (char c : name) {
            h ^= static_cast<unsigned char>(c);
            h *= 1099511628211ull;
        }
        return h & ~kFieldBit;
    }
    static constexpr TweenKey named(const void* target, std::string_view property) {
        return {target, hashName(property)};
    }
    /// A field at `offset` bytes into the target.
    static constexpr TweenKey field(const void* target, size_t offset) {
        return {target, kFieldBit | offset};
    }
};

}  // namespace engine
