#pragma once
#include <array>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/BoundingBox.h"

/// A small depth buffer drawn on the CPU from the level's big static boxes (walls, floors, tall
/// furniture), so a view can skip what they hide before handing it to the GPU. On a software
/// rasteriser every hidden pixel and triangle costs nearly what a seen one does, and a house
/// seen from its door is mostly hidden. Occluders are drawn as they are, sampled at pixel
/// centres like the GPU does; a box is hidden only when every pixel its bounds can reach (one
/// more all round) holds an occluder nearer than the box's nearest point. Depth is kept as one
/// over the view distance, which is linear across a triangle on screen.
/// Per-view storage is reused; main thread only.
class OcclusionBuffer {
public:
    /// Pixels across; the height follows the view's aspect.
    static constexpr int kWidth = 256;
    /// Nearer than this (world units in front of the eye) nothing is drawn or hidden.
    static constexpr float kNear = 0.05f;

    /// Starts a view from `eye` with nothing drawn. `viewProjection` must be a perspective
    /// projection (clip w is the distance in front of the eye); `aspect` is the view's width
    /// over height.
    void begin(const engine::Mat4& viewProjection, const engine::Vec3& eye, float aspect);
    /// Draws the faces turned towards the eye of the unit box (-0.5 to 0.5) under `model`.
    void addBox(const engine::Mat4& model);
    /// False only when the box is certainly hidden by what was drawn since begin().
    bool visible(const engine::BoundingBox& box) const;
    /// False only when the triangle (world space) is certainly hidden by what was drawn, out of
    /// the view, or turned away from the eye (wound clockwise on screen, as the GPU culls it).
    bool visible(const engine::Vec3& a, const engine::Vec3& b, const engine::Vec3& c) const;

    int width() const { return width_; }
    int height() const { return height_; }
    /// One over the distance of the nearest occluder at a pixel; 0 where none was drawn.
    float inverseDepth(int x, int y) const { return depth_[static_cast<size_t>(y * width_ + x)]; }

private:
    struct ScreenVertex {
        float x, y, inverseW;
    };
    static constexpr int kTile = 8;
    // A quad cut by up to five planes keeps at most nine corners.
    static constexpr int kMaxCorners = 9;
    struct Polygon {
        std::array<engine::Vec4, kMaxCorners> corners;
        int count = 0;
    };

    /// Keeps the part of a convex polygon (clip space) where `distance` is not negative.
    template <typename Distance>
    static void cut(Polygon& polygon, Distance distance);

    void drawQuad(const std::array<engine::Vec4, 4>& clip);
    void drawTriangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c);
    ScreenVertex toScreen(const engine::Vec4& clip) const;
    /// Whether any pixel of the screen rectangle (pixels, one more all round) lies behind no
    /// occluder nearer than `nearest` (one over the distance of what is tested).
    bool rectVisible(float minX, float maxX, float minY, float maxY, float nearest) const;
    /// Brings the farthest depths of the tiles drawn into up to date.
    void refreshTiles() const;

    engine::Mat4 viewProjection_{1};
    engine::Vec3 eye_{0};
    int width_ = 0, height_ = 0;
    int tilesX_ = 0, tilesY_ = 0;
    std::vector<float> depth_;
    // Per 8x8 tile, the smallest inverse depth (the farthest occluder): a whole tile can then
    // hide a box in one comparison. Only the tiles under what was drawn since the last test
    // are brought up to date (a rectangle of them, empty when x0 > x1), so tests between
    // occluders stay cheap.
    mutable std::vector<float> tileFarthest_;
    mutable int staleX0_ = 0, staleY0_ = 0, staleX1_ = -1, staleY1_ = -1;
};
