#include "frontend/render/OcclusionBuffer.h"

#include <algorithm>
#include <cmath>

using engine::Mat4;
using engine::Vec3;
using engine::Vec4;

namespace {

// The unit box's corners (bit 0 x, bit 1 y, bit 2 z) and its faces as corner loops.
constexpr std::array<std::array<int, 4>, 6> kFaces{{
    {0, 2, 6, 4},  // -x
    {1, 5, 7, 3},  // +x
    {0, 4, 5, 1},  // -y
    {2, 3, 7, 6},  // +y
    {0, 1, 3, 2},  // -z
    {4, 6, 7, 5},  // +z
}};

Vec3 unitCorner(int i) {
    return Vec3((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
}

// Nearest an occludee's bounds may come to an occluder, as a share of one over its distance,
// before it counts as behind it: keeps a box lying on a wall from being hidden by that wall.
constexpr float kDepthMargin = 1.01f;

}  // namespace

void OcclusionBuffer::begin(const Mat4& viewProjection, const Vec3& eye, float aspect) {
    viewProjection_ = viewProjection;
    eye_ = eye;
    width_ = kWidth;
    height_ = std::clamp(static_cast<int>(std::lround(kWidth / std::max(aspect, 0.1f))), 1, 1024);
    depth_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0.0f);
    tilesX_ = (width_ + kTile - 1) / kTile;
    tilesY_ = (height_ + kTile - 1) / kTile;
    tileFarthest_.assign(static_cast<size_t>(tilesX_) * static_cast<size_t>(tilesY_), 0.0f);
    staleX0_ = staleY0_ = 0;
    staleX1_ = staleY1_ = -1;
}

void OcclusionBuffer::addBox(const Mat4& model) {
    std::array<Vec3, 8> world;
    std::array<Vec4, 8> clip;
    for (int i = 0; i < 8; ++i) {
        world[static_cast<size_t>(i)] = Vec3(model * Vec4(unitCorner(i), 1));
        clip[static_cast<size_t>(i)] = viewProjection_ * Vec4(world[static_cast<size_t>(i)], 1);
    }
    const Vec3 centre = Vec3(model[3]);
    for (const auto& face : kFaces) {
        const Vec3& p0 = world[static_cast<size_t>(face[0])];
        const Vec3 faceCentre = (p0 + world[static_cast<size_t>(face[2])]) * 0.5f;
        Vec3 normal = glm::cross(world[static_cast<size_t>(face[1])] - p0,
                                 world[static_cast<size_t>(face[3])] - p0);
        // Outward whatever the matrix mirrors; faces turned away are hidden by the others.
        if (glm::dot(normal, faceCentre - centre) < 0) normal = -normal;
        if (glm::dot(normal, eye_ - faceCentre) <= 0) continue;
        drawQuad({clip[static_cast<size_t>(face[0])], clip[static_cast<size_t>(face[1])],
                  clip[static_cast<size_t>(face[2])], clip[static_cast<size_t>(face[3])]});
    }
}

OcclusionBuffer::ScreenVertex OcclusionBuffer::toScreen(const Vec4& clip) const {
    const float inv = 1.0f / clip.w;
    return {(clip.x * inv * 0.5f + 0.5f) * static_cast<float>(width_),
            (clip.y * inv * 0.5f + 0.5f) * static_cast<float>(height_), inv};
}

void OcclusionBuffer::drawQuad(const std::array<Vec4, 4>& clip) {
    Polygon kept;
    std::copy(clip.begin(), clip.end(), kept.corners.begin());
    kept.count = 4;
    // Only what lies nearer than kNear is cut; the screen's edges bound the drawing instead.
    cut(kept, [](const Vec4& v) { return v.w - kNear; });
    if (kept.count < 3) return;
    std::array<ScreenVertex, kMaxCorners> screen;
    for (int i = 0; i < kept.count; ++i)
        screen[static_cast<size_t>(i)] = toScreen(kept.corners[static_cast<size_t>(i)]);
    for (int i = 1; i + 1 < kept.count; ++i)
        drawTriangle(screen[0], screen[static_cast<size_t>(i)], screen[static_cast<size_t>(i + 1)]);
}

template <typename Distance>
void OcclusionBuffer::cut(Polygon& polygon, Distance distance) {
    Polygon out;
    for (int i = 0; i < polygon.count; ++i) {
        const Vec4& a = polygon.corners[static_cast<size_t>(i)];
        const Vec4& b = polygon.corners[static_cast<size_t>((i + 1) % polygon.count)];
        const float da = distance(a), db = distance(b);
        if (da >= 0) out.corners[static_cast<size_t>(out.count++)] = a;
        if ((da >= 0) != (db >= 0))
            out.corners[static_cast<size_t>(out.count++)] = a + (b - a) * (da / (da - db));
    }
    polygon = out;
}

void OcclusionBuffer::drawTriangle(const ScreenVertex& a, const ScreenVertex& b0,
                                   const ScreenVertex& c0) {
    // Edges are set up in double: a corner just past kNear can land thousands of pixels away.
    double area =
        (double(b0.x) - a.x) * (double(c0.y) - a.y) - (double(b0.y) - a.y) * (double(c0.x) - a.x);
    if (std::abs(area) < 1e-9) return;
    const bool flip = area < 0;
    const ScreenVertex& b = flip ? c0 : b0;
    const ScreenVertex& c = flip ? b0 : c0;
    area = std::abs(area);

    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
    const int x1 = std::min(width_ - 1, static_cast<int>(std::floor(std::max({a.x, b.x, c.x}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
    const int y1 = std::min(height_ - 1, static_cast<int>(std::floor(std::max({a.y, b.y, c.y}))));
    if (x0 > x1 || y0 > y1) return;

    // Edge functions (positive inside) and the inverse depth, each a plane over the screen,
    // taken at the first pixel centre and stepped along rows and columns.
    struct Plane {
        double dx, dy, at;
    };
    const double px = x0 + 0.5, py = y0 + 0.5;
    auto edge = [&](const ScreenVertex& p, const ScreenVertex& q) {
        const double dx = -(double(q.y) - p.y), dy = double(q.x) - p.x;
        return Plane{dx, dy, dx * (px - p.x) + dy * (py - p.y)};
    };
    // Each edge is opposite the corner whose weight it gives.
    const std::array<Plane, 3> edges{edge(b, c), edge(c, a), edge(a, b)};
    const auto& [e0, e1, e2] = edges;
    const Plane depth{(e0.dx * a.inverseW + e1.dx * b.inverseW + e2.dx * c.inverseW) / area,
                      (e0.dy * a.inverseW + e1.dy * b.inverseW + e2.dy * c.inverseW) / area,
                      (e0.at * a.inverseW + e1.at * b.inverseW + e2.at * c.inverseW) / area};

    // Each row is filled over the span where all three edges are inside, found by solving each
    // edge for x and then checked at its ends with the same test a pixel-by-pixel walk uses.
    for (int y = y0; y <= y1; ++y) {
        const double row = y - y0;
        std::array<double, 3> start;
        double from = 0, to = x1 - x0;
        for (size_t i = 0; i < 3; ++i) {
            start[i] = edges[i].at + edges[i].dy * row;
            const double slope = edges[i].dx;
            if (slope > 0)
                from = std::max(from, std::ceil(-start[i] / slope));
            else if (slope < 0)
                to = std::min(to, std::floor(start[i] / -slope));
            else if (start[i] < 0)
                to = -1;
        }
        auto inside = [&](int x) {
            for (size_t i = 0; i < 3; ++i)
                if (start[i] + edges[i].dx * x < 0) return false;
            return true;
        };
        auto first = static_cast<int>(std::max(from, 0.0));
        auto last = static_cast<int>(std::min(to, double(x1 - x0)));
        while (first <= last && !inside(first))
            ++first;
        while (last >= first && !inside(last))
            --last;
        if (first > last) continue;
        const auto z = static_cast<float>(depth.at + depth.dy * row + depth.dx * first);
        const auto dz = static_cast<float>(depth.dx);
        float* out = &depth_[static_cast<size_t>(y * width_ + x0 + first)];
        for (int i = 0; i <= last - first; ++i)
            out[i] = std::max(out[i], z + dz * static_cast<float>(i));
    }
    const bool none = staleX0_ > staleX1_;
    staleX0_ = none ? x0 / kTile : std::min(staleX0_, x0 / kTile);
    staleX1_ = none ? x1 / kTile : std::max(staleX1_, x1 / kTile);
    staleY0_ = none ? y0 / kTile : std::min(staleY0_, y0 / kTile);
    staleY1_ = none ? y1 / kTile : std::max(staleY1_, y1 / kTile);
}

void OcclusionBuffer::refreshTiles() const {
    for (int ty = staleY0_; ty <= staleY1_; ++ty)
        for (int tx = staleX0_; tx <= staleX1_; ++tx) {
            float farthest = 1e30f;
            for (int y = ty * kTile; y < std::min(height_, (ty + 1) * kTile); ++y)
                for (int x = tx * kTile; x < std::min(width_, (tx + 1) * kTile); ++x)
                    farthest = std::min(farthest, depth_[static_cast<size_t>(y * width_ + x)]);
            tileFarthest_[static_cast<size_t>(ty * tilesX_ + tx)] = farthest;
        }
    staleX0_ = staleY0_ = 0;
    staleX1_ = staleY1_ = -1;
}

bool OcclusionBuffer::visible(const engine::BoundingBox& box) const {
    if (width_ == 0 || box.contains(eye_)) return true;
    // The part of the box inside the view: each face cut to the view's sides and near plane,
    // so a long floor that starts under the eye is judged by where it comes into sight.
    std::array<Vec4, 8> corners;
    bool inside = true;
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner((i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y,
                          (i & 4) ? box.max.z : box.min.z);
        const Vec4 c = viewProjection_ * Vec4(corner, 1);
        corners[static_cast<size_t>(i)] = c;
        inside = inside && c.w >= kNear && std::abs(c.x) <= c.w && std::abs(c.y) <= c.w;
    }
    float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f, nearest = 0;
    auto take = [&](const Vec4& clip) {
        const ScreenVertex s = toScreen(clip);
        minX = std::min(minX, s.x);
        maxX = std::max(maxX, s.x);
        minY = std::min(minY, s.y);
        maxY = std::max(maxY, s.y);
        nearest = std::max(nearest, s.inverseW);
    };
    // Wholly inside the view, nothing is cut: the corners bound it (the nearest point of a box
    // is a corner, one over the distance being largest there).
    if (inside) {
        for (const Vec4& c : corners)
            take(c);
        return rectVisible(minX, maxX, minY, maxY, nearest);
    }
    for (const auto& face : kFaces) {
        Polygon p;
        for (int c : face)
            p.corners[static_cast<size_t>(p.count++)] = corners[static_cast<size_t>(c)];
        cut(p, [](const Vec4& v) { return v.w - kNear; });
        cut(p, [](const Vec4& v) { return v.w + v.x; });
        cut(p, [](const Vec4& v) { return v.w - v.x; });
        cut(p, [](const Vec4& v) { return v.w + v.y; });
        cut(p, [](const Vec4& v) { return v.w - v.y; });
        for (int i = 0; i < p.count; ++i)
            take(p.corners[static_cast<size_t>(i)]);
    }
    // Nothing of it inside the view.
    if (nearest == 0) return false;
    return rectVisible(minX, maxX, minY, maxY, nearest);
}

bool OcclusionBuffer::visible(const Vec3& a, const Vec3& b, const Vec3& c) const {
    if (width_ == 0) return true;
    const Vec4 ca = viewProjection_ * Vec4(a, 1), cb = viewProjection_ * Vec4(b, 1),
               cc = viewProjection_ * Vec4(c, 1);
    // Reaching past the near plane: judged as seen rather than cut.
    if (ca.w < kNear || cb.w < kNear || cc.w < kNear) return true;
    const ScreenVertex sa = toScreen(ca), sb = toScreen(cb), sc = toScreen(cc);
    if ((sb.x - sa.x) * (sc.y - sa.y) - (sb.y - sa.y) * (sc.x - sa.x) <= 0) return false;
    return rectVisible(std::min({sa.x, sb.x, sc.x}), std::max({sa.x, sb.x, sc.x}),
                       std::min({sa.y, sb.y, sc.y}), std::max({sa.y, sb.y, sc.y}),
                       std::max({sa.inverseW, sb.inverseW, sc.inverseW}));
}

bool OcclusionBuffer::rectVisible(float minX, float maxX, float minY, float maxY,
                                  float nearest) const {
    // Wholly off the screen.
    if (maxX < -1 || minX > static_cast<float>(width_ + 1) || maxY < -1 ||
        minY > static_cast<float>(height_ + 1))
        return false;
    // Every pixel the bounds touch, and one more all round.
    const int x0 = std::max(0, static_cast<int>(std::floor(minX)) - 1);
    const int x1 = std::min(width_ - 1, static_cast<int>(std::floor(maxX)) + 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(minY)) - 1);
    const int y1 = std::min(height_ - 1, static_cast<int>(std::floor(maxY)) + 1);
    if (x0 > x1 || y0 > y1) return true;
    refreshTiles();
    const float hidesAt = nearest * kDepthMargin;
    for (int ty = y0 / kTile; ty <= y1 / kTile; ++ty)
        for (int tx = x0 / kTile; tx <= x1 / kTile; ++tx) {
            if (tileFarthest_[static_cast<size_t>(ty * tilesX_ + tx)] > hidesAt) continue;
            for (int y = std::max(y0, ty * kTile); y <= std::min(y1, ty * kTile + kTile - 1); ++y)
                for (int x = std::max(x0, tx * kTile); x <= std::min(x1, tx * kTile + kTile - 1);
                     ++x)
                    if (depth_[static_cast<size_t>(y * width_ + x)] <= hidesAt) return true;
        }
    return false;
}
