/*
 * Runs the render step: tidies the component lists, gives the backend its frame, then works out
 * which renderers came into or left view and sends their events. visible_ holds the last state
 * recorded for a renderer, and invisiblePending_ marks an invisible event still owed after a
 * disable. Event handlers may change the lists in mid-pass, so entries are re-checked as the walks
 * go on.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MiniMapMarker.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderBackend.h"

namespace engine {

RenderSystem::RenderSystem(World& world) : WorldSystem(world) {
    frusta_.reserve(8);
    pendingInvisible_.reserve(32);
    invisibleScratch_.reserve(32);
}

// Only queues the event, since drainInvisible delivers it during render. Clearing visible_ here
// lets a re-enabled renderer count as newly seen.
void RenderSystem::removeRenderer(MeshRenderer& r) {
    renderers_.remove(&r);
    if (!r.visible_) return;
    r.visible_ = false;
    r.invisiblePending_ = true;
    pendingInvisible_.push_back(&r);
}

void RenderSystem::componentDestroyed(Component& c) {
    // Disabling came first (onDisable), so only the pending event can still name it.
    if (auto* r = dynamic_cast<MeshRenderer*>(&c)) {
        renderers_.remove(r);
        // Entries are nulled, not erased, because drainInvisible may be walking the scratch list
        // by index when a handler destroys a component.
        std::replace(pendingInvisible_.begin(), pendingInvisible_.end(), r,
                     static_cast<MeshRenderer*>(nullptr));
        std::replace(invisibleScratch_.begin(), invisibleScratch_.end(), r,
                     static_cast<MeshRenderer*>(nullptr));
    }
}

void RenderSystem::sortCameras() {
    // Insertion sort: stable, allocation-free, and linear on the already sorted list.
    auto& list = cameras_.items();
    for (size_t i = 1; i < list.size(); ++i) {
        Camera* c = list[i];
        size_t j = i;
        // The strict > keeps cameras of equal depth in order: depths 1, 0a, 0b become 0a, 0b, 1.
        for (; j > 0 && list[j - 1]->depth() > c->depth(); --j)
            list[j] = list[j - 1];
        list[j] = c;
    }
}

void RenderSystem::render() {
    // Compacting comes first because sortCameras dereferences entries unchecked and the frame
    // promises no nulls.
    cameras_.compact();
    renderers_.compact();
    lights_.compact();
    emitters_.compact();
    markers_.compact();
    sortCameras();

    if (backend_) {
        RenderFrame frame;
        frame.frame = world_.time().frameCount();
        frame.screenSize = screenSize_;
        frame.cameras = cameras_.items();
        frame.renderers = renderers_.items();
        frame.lights = lights_.items();
        frame.emitters = emitters_.items();
        frame.markers = markers_.items();
        backend_->drawFrame(frame);
    }
    updateVisibility();
}

void RenderSystem::updateVisibility() {
    frusta_.clear();
    for (Camera* c : cameras_.items()) {
        if (!c) continue;
        const Vec4 rect = c->pixelRect(screenSize_);
        // An empty viewport shows nothing, and its zero height would break the aspect division
        // below.
        if (rect.z <= 0 || rect.w <= 0) continue;
        frusta_.push_back(
            Frustum::fromViewProjection(c->projectionMatrix(rect.z / rect.w) * c->viewMatrix()));
    }

    // By index: events may enable or disable renderers while we walk.
    auto& list = renderers_.items();
    for (size_t i = 0; i < list.size(); ++i) {
        MeshRenderer* r = list[i];
        if (!r) continue;
        bool seen = false;
        const BoundingBox& bounds = r->worldBounds();
        for (const Frustum& f : frusta_)
            if (f.intersects(bounds)) {
                seen = true;
                break;
            }
        if (seen == r->visible_) continue;
        // A renderer disabled and enabled again since the last render owes its invisible first.
        if (seen && r->invisiblePending_) {
            // Cleared before delivery so that drainInvisible skips the entry still queued for this
            // renderer.
            r->invisiblePending_ = false;
            deliver(*r, false);
            // The handler may have disabled or destroyed r, so it is used again only if its slot
            // still holds it.
            if (list[i] != r) continue;
        }
        // Set before the event: if a handler disables r, removeRenderer must see it as visible to
        // queue the matching invisible.
        r->visible_ = seen;
        deliver(*r, seen);
    }
    drainInvisible();
}

void RenderSystem::drainInvisible() {
    while (!pendingInvisible_.empty()) {
        // Handlers may disable more renderers, which pushes to pendingInvisible_; swapping keeps
        // that list apart from the one being walked, and the outer loop picks up the additions.
        invisibleScratch_.swap(pendingInvisible_);
        for (size_t i = 0; i < invisibleScratch_.size(); ++i) {
            MeshRenderer* r = invisibleScratch_[i];
            // Null means destroyed; a cleared flag means the event was already delivered.
            if (!r || !r->invisiblePending_) continue;
            r->invisiblePending_ = false;
            if (!r->destroyed() && r->object().activeInHierarchy()) deliver(*r, false);
        }
        invisibleScratch_.clear();
    }
}

void RenderSystem::deliver(MeshRenderer& r, bool visible) {
    SceneObject& o = r.object();
    // Events reach every component of an active object, enabled or not; the list may grow.
    for (size_t i = 0; i < o.components().size() && o.activeInHierarchy(); ++i) {
        Component& c = *o.components()[i];
        if (c.destroyed()) continue;
        world_.ensureStarted(c);
        if (visible)
            c.onBecameVisible();
        else
            c.onBecameInvisible();
    }
}

}  // namespace engine
