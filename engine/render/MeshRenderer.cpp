#include "engine/render/MeshRenderer.h"

#include <filesystem>

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void MeshRenderer::describe(Description<MeshRenderer>& d) {
    d.field("shape", &MeshRenderer::shape_);
    d.field("mesh", &MeshRenderer::mesh_);
    d.field("boundsCenter", &MeshRenderer::boundsCenter_);
    d.field("boundsSize", &MeshRenderer::boundsSize_);
    d.field("material", &MeshRenderer::sharedMaterial_);
    d.validate(&MeshRenderer::check);
}

void MeshRenderer::check(ReadContext& ctx) {
    if (mesh_.empty()) return;
    std::string error;
    const std::filesystem::path file = ctx.assets().resolve(mesh_, error);
    if (file.empty())
        ctx.error(error);
    else if (!std::filesystem::is_regular_file(file))
        ctx.error("mesh file '" + mesh_ + "' not found");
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

void MeshRenderer::setMesh(std::string path, const BoundingBox& localBounds) {
    mesh_ = std::move(path);
    boundsCenter_ = localBounds.center();
    boundsSize_ = localBounds.size();
    boundsValid_ = false;
}

BoundingBox MeshRenderer::localBounds() const {
    if (!mesh_.empty()) return BoundingBox::fromCenterSize(boundsCenter_, boundsSize_);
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
    if (!boundsValid_ || version != boundsVersion_) {
        worldBounds_ = localBounds().transformed(transform().localToWorld());
        boundsVersion_ = version;
        boundsValid_ = true;
    }
    return worldBounds_;
}

void MeshRenderer::setMaterial(std::shared_ptr<const Material> material) {
    sharedMaterial_ = std::move(material);
    instance_.reset();
}

Material& MeshRenderer::materialInstance() {
    if (!instance_)
        instance_ = sharedMaterial_ ? std::make_shared<Material>(*sharedMaterial_)
                                    : std::make_shared<Material>();
    return *instance_;
}

}  // namespace engine
