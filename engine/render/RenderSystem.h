#pragma once
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/render/ComponentList.h"
#include "engine/render/Frustum.h"
#include "engine/render/RenderFrame.h"

namespace engine {

class RenderBackend;

/// Keeps the enabled cameras, renderers, lights, particle emitters and mini-map markers, hands
/// them to the render backend once a frame, then tests every renderer's world bounds against
/// every enabled camera's view. A renderer seen by any camera is visible; when that changes the
/// components of its object hear onBecameVisible or onBecameInvisible (started first if they
/// are enabled and have not started). A renderer that is disabled while visible reports
/// invisible at the next render if its object is still active. Main thread only.
class RenderSystem : public WorldSystem {
public:
    explicit RenderSystem(World& world);
    void render() override;
    void componentDestroyed(Component& c) override;

    /// Not owned; it must outlive this system or be replaced first. Null (the default) draws
    /// nothing; visibility is computed either way.
    void setBackend(RenderBackend* backend) { backend_ = backend; }
    RenderBackend* backend() const { return backend_; }
    /// Pixel size of the screen, for camera aspect ratios (1280 × 720 until the frontend says).
    void setScreenSize(const Vec2& size) { screenSize_ = size; }
    const Vec2& screenSize() const { return screenSize_; }

    /// The enabled cameras; may hold nulls of cameras disabled since the last render.
    const std::vector<Camera*>& cameras() const { return cameras_.items(); }
    const std::vector<MeshRenderer*>& renderers() const { return renderers_.items(); }
    const std::vector<Light*>& lights() const { return lights_.items(); }

private:
    friend class Camera;
    friend class MeshRenderer;
    friend class Light;
    friend class ParticleEmitter;
    friend class MiniMapMarker;
    void addCamera(Camera& c) { cameras_.add(&c); }
    void removeCamera(Camera& c) { cameras_.remove(&c); }
    void addRenderer(MeshRenderer& r) { renderers_.add(&r); }
    void removeRenderer(MeshRenderer& r);
    void addLight(Light& l) { lights_.add(&l); }
    void removeLight(Light& l) { lights_.remove(&l); }
    void addEmitter(ParticleEmitter& e) { emitters_.add(&e); }
    void removeEmitter(ParticleEmitter& e) { emitters_.remove(&e); }
    void addMarker(MiniMapMarker& m) { markers_.add(&m); }
    void removeMarker(MiniMapMarker& m) { markers_.remove(&m); }

    void sortCameras();
    void updateVisibility();
    void drainInvisible();
    void deliver(MeshRenderer& r, bool visible);

    RenderBackend* backend_ = nullptr;
    Vec2 screenSize_{1280, 720};
    ComponentList<Camera> cameras_{8};
    ComponentList<MeshRenderer> renderers_{256};
    ComponentList<Light> lights_{16};
    ComponentList<ParticleEmitter> emitters_{32};
    ComponentList<MiniMapMarker> markers_{32};
    std::vector<Frustum> frusta_;
    std::vector<MeshRenderer*> pendingInvisible_;
    std::vector<MeshRenderer*> invisibleScratch_;
};

}  // namespace engine
