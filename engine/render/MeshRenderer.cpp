/*
 * Keeps a mesh renderer registered with the RenderSystem while enabled, and answers what it draws
 * and how large it is. The node index and the world bounds are computed on demand and cached in
 * mutable fields, so the setters for shape and model must mark the bounds stale. worldBounds
 * builds on localBounds, which uses nodeIndex when a node is named.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/ContentRange.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void MeshRenderer::describe(Description<MeshRenderer>& d) {
    d.field("shape", &MeshRenderer::shape_);
    d.field("model", &MeshRenderer::model_);
    d.field("node", &MeshRenderer::node_);
    d.field("material", &MeshRenderer::sharedMaterial_);
    d.field("occluderCenter", &MeshRenderer::occluderCenter_);
    d.field("occluderSize", &MeshRenderer::occluderSize_);
    d.validate(&MeshRenderer::check);
}

void MeshRenderer::check(ReadContext& ctx) {
    // The negated test also catches NaN sizes, which fail every comparison; zero is accepted and
    // means no occluder.
    if (!(occluderSize_.x >= 0 && occluderSize_.y >= 0 && occluderSize_.z >= 0) ||
        !inContentRange(occluderSize_))
        ctx.fieldError("occluderSize", "must be from 0 to 100000 on each axis");
    if (!inContentRange(occluderCenter_))
        ctx.fieldError("occluderCenter", "must be at most 100000 on each axis");
    if (!model_) {
        if (!node_.empty()) ctx.fieldError("node", "names node '" + node_ + "' but no model");
        return;
    }
    if (node_.empty()) return;
    const int n = model_->findNode(node_);
    if (n < 0)
        ctx.fieldError("node", model_->assetPath() + " has no node '" + node_ + "'");
    else if (model_->nodes()[static_cast<size_t>(n)].mesh < 0)
        ctx.fieldError("node", "node '" + node_ + "' of " + model_->assetPath() + " has no mesh");
}

// The name is looked up again when the model pointer or the name differs from the last lookup. A
// failed search is cached too, so an unknown name gives -1 without a new search each time.
int MeshRenderer::nodeIndex() const {
    if (!model_ || node_.empty()) return -1;
    if (nodeModel_ != model_.get() || nodeName_ != node_) {
        nodeModel_ = model_.get();
        nodeName_ = node_;
        nodeIndex_ = model_->findNode(node_);
    }
    return nodeIndex_;
}

void MeshRenderer::onEnable() {
    world().system<RenderSystem>().addRenderer(*this);
}

void MeshRenderer::onDisable() {
    if (auto* s = world().findSystem<RenderSystem>()) s->removeRenderer(*this);
}

void MeshRenderer::setShape(PrimitiveShape shape) {
    shape_ = shape;
    boundsValid_ = false;
}

void MeshRenderer::setModel(std::shared_ptr<const Model> model, std::string node) {
    model_ = std::move(model);
    node_ = std::move(node);
    boundsValid_ = false;
}

BoundingBox MeshRenderer::localBounds() const {
    if (model_) {
        if (node_.empty()) return model_->bounds();
        const int n = nodeIndex();
        // Here -1 means the name was not found, because the whole-model case returned above; the
        // result is then a default box.
        const int mesh = n < 0 ? -1 : model_->nodes()[static_cast<size_t>(n)].mesh;
        return mesh < 0 ? BoundingBox{} : model_->meshes()[static_cast<size_t>(mesh)].bounds;
    }
    switch (shape_) {
        case PrimitiveShape::Capsule:
        case PrimitiveShape::Cylinder:
            return {{-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}};
        case PrimitiveShape::Plane:
            return {{-5, 0, -5}, {5, 0, 5}};
        case PrimitiveShape::Box:
        case PrimitiveShape::Sphere:
            break;
    }
    return {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
}

const BoundingBox& MeshRenderer::worldBounds() const {
    const uint32_t version = transform().version();
    // The version check catches a moved object; boundsValid_ catches a new shape or model, which
    // leaves the transform's version alone.
    if (!boundsValid_ || version != boundsVersion_) {
        worldBounds_ = localBounds().transformed(transform().localToWorld());
        boundsVersion_ = version;
        boundsValid_ = true;
    }
    return worldBounds_;
}

void MeshRenderer::setMaterial(std::shared_ptr<const Material> material) {
    sharedMaterial_ = std::move(material);
    // The instance was copied from the old material and material() prefers it, so keeping it would
    // hide the new one.
    instance_.reset();
}

Material& MeshRenderer::materialInstance() {
    if (!instance_)
        instance_ = sharedMaterial_ ? std::make_shared<Material>(*sharedMaterial_)
                                    : std::make_shared<Material>();
    return *instance_;
}

}  // namespace engine
