#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/data/Description.h"
#include "engine/render/BoundingBox.h"
#include "engine/render/Material.h"
#include "engine/render/PrimitiveShape.h"

namespace engine {

class RenderSystem;

/// Draws a built-in shape, or a mesh file when one is named, with a material. While enabled
/// on an active object it is tested against every enabled camera each frame, and the
/// components of its object hear onBecameVisible / onBecameInvisible when that changes.
class MeshRenderer : public Component {
public:
    static void describe(Description<MeshRenderer>& d);

    void onEnable() override;
    void onDisable() override;

    PrimitiveShape shape() const { return shape_; }
    void setShape(PrimitiveShape shape);
    /// Content path of a mesh file; when set it is drawn instead of the shape.
    const std::string& mesh() const { return mesh_; }
    void setMesh(std::string path, const BoundingBox& localBounds);

    /// Bounds in the object's own space: the shape's, or the ones given with the mesh.
    BoundingBox localBounds() const;
    /// Bounds in world space, cached until the transform or the shape changes.
    const BoundingBox& worldBounds() const;

    /// The material this renderer draws with: its own instance if it has one, else the shared
    /// one; null draws with the backend's default.
    const Material* material() const { return instance_ ? instance_.get() : sharedMaterial_.get(); }
    /// Swaps the material at run time; any instance of the old one is dropped.
    void setMaterial(std::shared_ptr<const Material> material);
    /// This renderer's own copy of its material, made on first use from the shared one (or a
    /// default white one), so changing it leaves the shared material and every other renderer
    /// as they were. The renderer owns it; the reference stays valid until setMaterial.
    /// Copies of this object share the material, not the instance.
    Material& materialInstance();
    bool hasMaterialInstance() const { return instance_ != nullptr; }

    /// Seen by at least one enabled camera at the last render.
    bool isVisible() const { return visible_; }

private:
    friend class RenderSystem;
    void check(ReadContext& ctx);

    PrimitiveShape shape_ = PrimitiveShape::Box;
    std::string mesh_;
    Vec3 boundsCenter_{0};
    Vec3 boundsSize_{1};
    std::shared_ptr<const Material> sharedMaterial_;
    std::shared_ptr<Material> instance_;

    mutable BoundingBox worldBounds_;
    mutable uint32_t boundsVersion_ = 0;
    mutable bool boundsValid_ = false;
    bool visible_ = false;
    bool invisiblePending_ = false;
};

}  // namespace engine
