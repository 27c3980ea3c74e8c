#pragma once
#include "engine/core/Component.h"
#include "engine/data/Description.h"
#include "engine/render/CameraRay.h"

namespace engine {

class World;

/// A view into the scene drawn into a rectangle of the screen. Screen points are pixels with
/// the origin at the bottom-left corner and y upwards; the viewport rectangle is
/// (x, y, width, height) in fractions of the screen, same orientation. Cameras draw in order
/// of depth, lowest first, so a higher-depth camera draws over the others in its rectangle.
class Camera : public Component {
public:
    static void describe(Description<Camera>& d);

    void onEnable() override;
    void onDisable() override;

    /// The enabled camera on an active object tagged "MainCamera" (the first created when
    /// several are), or null.
    static Camera* main(World& world);

    /// Vertical field of view in degrees, kept within 1..179.
    float fieldOfView() const { return fieldOfView_; }
    void setFieldOfView(float degrees);
    float nearClip() const { return nearClip_; }
    float farClip() const { return farClip_; }
    /// Near at least 0.001; far always beyond near.
    void setClipPlanes(float nearClip, float farClip);
    float depth() const { return depth_; }
    void setDepth(float depth) { depth_ = depth; }
    /// (x, y, width, height), each clamped to 0..1.
    const Vec4& viewport() const { return viewport_; }
    void setViewport(const Vec4& rect);
    const Color& clearColor() const { return clearColor_; }
    void setClearColor(const Color& color) { clearColor_ = color; }

    /// The viewport in pixels (x, y, width, height), cut to the screen.
    Vec4 pixelRect(const Vec2& screenSize) const;
    /// World to camera space (camera space: +x right, +y up, +z forward); scale is ignored.
    Mat4 viewMatrix() const;
    /// Camera space to clip space with depth -w..w, for a viewport of `aspect` width / height.
    Mat4 projectionMatrix(float aspect) const;

    /// The ray from the near plane through a screen pixel.
    CameraRay screenPointToRay(const Vec2& screenPoint, const Vec2& screenSize) const;
    /// A world point as (pixel x, pixel y, distance in front of the camera along forward);
    /// the distance is negative for points behind the camera.
    Vec3 worldToScreenPoint(const Vec3& worldPoint, const Vec2& screenSize) const;

private:
    void check(ReadContext& ctx);

    float fieldOfView_ = 60;
    float nearClip_ = 0.3f;
    float farClip_ = 1000;
    float depth_ = 0;
    Vec4 viewport_{0, 0, 1, 1};
    Color clearColor_{0.19f, 0.3f, 0.47f, 1};
};

}  // namespace engine
