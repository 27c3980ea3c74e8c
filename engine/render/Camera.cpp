/*
 * Registers enabled cameras with the RenderSystem and converts between world space and screen
 * pixels. pixelRect turns the viewport fractions into pixels, and both screen conversions build on
 * it, so they agree on where the picture lies. Limits are checked when fields are read, applied by
 * the setters, and applied again where the values are used.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {
constexpr float kMinNear = 0.001f;
}

void Camera::describe(Description<Camera>& d) {
    d.field("fieldOfView", &Camera::fieldOfView_);
    d.field("nearClip", &Camera::nearClip_);
    d.field("farClip", &Camera::farClip_);
    d.field("depth", &Camera::depth_);
    d.field("viewport", &Camera::viewport_);
    d.field("clearColor", &Camera::clearColor_);
    d.validate(&Camera::check);
}

void Camera::check(ReadContext& ctx) {
    if (!(fieldOfView_ >= 1 && fieldOfView_ <= 179)) ctx.error("fieldOfView must be 1..179");
    if (!(nearClip_ >= kMinNear)) ctx.error("nearClip must be at least 0.001");
    if (!(farClip_ > nearClip_)) ctx.error("farClip must be beyond nearClip");
    for (int i = 0; i < 4; ++i)
        if (!(viewport_[i] >= 0 && viewport_[i] <= 1)) {
            ctx.error("viewport values must be within 0..1");
            break;
        }
}

void Camera::onEnable() {
    world().system<RenderSystem>().addCamera(*this);
}

void Camera::onDisable() {
    if (auto* s = world().findSystem<RenderSystem>()) s->removeCamera(*this);
}

Camera* Camera::main(World& world) {
    const RenderSystem* system = world.findSystem<RenderSystem>();
    if (!system) return nullptr;
    Camera* best = nullptr;
    // Picks the tagged camera whose object was created first, so the result does not depend on
    // registration order. Empty entries in the list are skipped.
    for (Camera* c : system->cameras())
        if (c && c->object().compareTag("MainCamera") &&
            (!best || c->object().creationIndex() < best->object().creationIndex()))
            best = c;
    return best;
}

void Camera::setFieldOfView(float degrees) {
    fieldOfView_ = std::clamp(degrees, 1.0f, 179.0f);
}

void Camera::setClipPlanes(float nearClip, float farClip) {
    nearClip_ = std::max(nearClip, kMinNear);
    // Uses the near distance already limited above, so far stays beyond it: planes 10 and 5 become
    // 10 and 10.01.
    farClip_ = std::max(farClip, nearClip_ * 1.001f);
}

void Camera::setViewport(const Vec4& rect) {
    viewport_ = glm::clamp(rect, Vec4(0), Vec4(1));
}

Vec4 Camera::pixelRect(const Vec2& screenSize) const {
    const Vec4 v = glm::clamp(viewport_, Vec4(0), Vec4(1));
    // The far edges are cut at the screen border: viewport (0.5, 0, 1, 1) on an 800 by 600 screen
    // gives (400, 0, 400, 600).
    const float right = std::min(v.x + v.z, 1.0f);
    const float top = std::min(v.y + v.w, 1.0f);
    return {v.x * screenSize.x, v.y * screenSize.y, (right - v.x) * screenSize.x,
            (top - v.y) * screenSize.y};
}

Mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    const Mat3 r = glm::mat3_cast(t.rotation());
    // A rotation's transpose is its inverse. The object's scale is left out, so it cannot distort
    // the view.
    const Mat3 inv = glm::transpose(r);
    Mat4 view(inv);
    view[3] = Vec4(-(inv * t.position()), 1);
    return view;
}

Mat4 Camera::projectionMatrix(float aspect) const {
    const float n = std::max(nearClip_, kMinNear);
    const float f = std::max(farClip_, n * 1.001f);
    return glm::perspectiveLH_NO(glm::radians(std::clamp(fieldOfView_, 1.0f, 179.0f)),
                                 aspect > 0 ? aspect : 1.0f, n, f);
}

CameraRay Camera::screenPointToRay(const Vec2& screenPoint, const Vec2& screenSize) const {
    const Transform& t = transform();
    const Vec4 rect = pixelRect(screenSize);
    if (rect.z <= 0 || rect.w <= 0) return {t.position(), t.forward()};
    const float ndcX = 2 * (screenPoint.x - rect.x) / rect.z - 1;
    const float ndcY = 2 * (screenPoint.y - rect.y) / rect.w - 1;
    const float tanHalf = std::tan(glm::radians(std::clamp(fieldOfView_, 1.0f, 179.0f)) * 0.5f);
    // The point on a plane one unit in front of the camera, in camera space.
    const Vec3 local(ndcX * tanHalf * (rect.z / rect.w), ndcY * tanHalf, 1);
    const Quat q = t.rotation();
    // Scaling the point by the near distance starts the ray on the near plane, since its z is 1.
    return {t.position() + q * (local * std::max(nearClip_, kMinNear)), glm::normalize(q * local)};
}

Vec3 Camera::worldToScreenPoint(const Vec3& worldPoint, const Vec2& screenSize) const {
    const Vec4 rect = pixelRect(screenSize);
    const Vec4 eye = viewMatrix() * Vec4(worldPoint, 1);
    if (rect.z <= 0 || rect.w <= 0) return {rect.x, rect.y, eye.z};
    const Vec4 clip = projectionMatrix(rect.z / rect.w) * eye;
    // Keeps the division finite for points level with the camera. Behind it w is negative and x
    // and y come out mirrored, so callers need the returned eye-space z to tell.
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return {rect.x + (clip.x / w * 0.5f + 0.5f) * rect.z,
            rect.y + (clip.y / w * 0.5f + 0.5f) * rect.w, eye.z};
}

}  // namespace engine
