/*
 * Holds a table of named screen sizes, with a rectangle overlap test and a printable form for
 * rectangles.
 */
#pragma once
#include <ostream>
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

/// The screen shapes the shipped layouts are checked at, and how such tests print rectangles.
namespace screens {

struct Screen {
    const char* name;
    engine::Vec2 pixels;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// Screen.
inline void PrintTo(const Screen& s, std::ostream* os) {
    *os << s.name;
}

inline const Screen kCommon[] = {{"Wide16by9", {1920, 1080}},
                                 {"Wide16by10", {1920, 1200}},
                                 {"Classic4by3", {1024, 768}},
                                 {"Phone19p5by9", {2340, 1080}}};

// The comparisons are strict, so rectangles that only share an edge do not overlap: x spans 0 to
// 10 and 10 to 20 fail at 10 < 10.
inline bool overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

inline std::string show(const engine::Rect& r) {
    return "(" + std::to_string(r.min.x) + ", " + std::to_string(r.min.y) + ")-(" +
           std::to_string(r.max.x) + ", " + std::to_string(r.max.y) + ")";
}

}  // namespace screens
