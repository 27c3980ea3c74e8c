#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/data/Description.h"
#include "engine/render/BoundingBox.h"
#include "engine/render/Material.h"
#include "engine/render/Model.h"
#include "engine/render/PrimitiveShape.h"

namespace engine {

class RenderSystem;

/// Draws a built-in shape, or a model file's meshes when one is named, with a material. While
/// enabled on an active object it is tested against every enabled camera each frame, and the
/// components of its object hear onBecameVisible / onBecameInvisible when that changes.
class MeshRenderer : public Component {
public:
    static void describe(Description<MeshRenderer>& d);

    void onEnable() override;
    void onDisable() override;

    PrimitiveShape shape() const { return shape_; }
    void setShape(PrimitiveShape shape);
    /// The model drawn instead of the shape, or null. With no node named the whole model is
    /// drawn (every node with a mesh at its rest pose, in the object's space); with a node,
    /// that node's mesh alone in the object's space (the object stands for the node, so an
    /// animation can move it).
    const std::shared_ptr<const Model>& model() const { return model_; }
    const std::string& node() const { return node_; }
    /// Index of the named node in the model, -1 for the whole model.
    int nodeIndex() const;
    /// An unknown node draws nothing (content is checked at load).
    void setModel(std::shared_ptr<const Model> model, std::string node = {});

    /// Bounds in the object's own space: the shape's, or the model's (or its node's mesh's).
    BoundingBox localBounds() const;
    /// Bounds in world space, cached until the transform or the shape changes.
    const BoundingBox& worldBounds() const;

    /// The material this renderer draws with: its own instance if it has one, else the shared
    /// one; null draws with the backend's default (a model: its own materials).
    const Material* material() const { return instance_ ? instance_.get() : sharedMaterial_.get(); }
    /// Swaps the material at run time; any instance of the old one is dropped.
    void setMaterial(std::shared_ptr<const Material> material);
    /// This renderer's own copy of its material, made on first use from the shared one (or a
    /// default white one), so changing it leaves the shared material and every other renderer
    /// as they were. The renderer owns it; the reference stays valid until setMaterial.
    /// Copies of this object share the material, not the instance.
    Material& materialInstance();
    bool hasMaterialInstance() const { return instance_ != nullptr; }
    /// What draws a model in place of its own materials: the shared material, or the instance
    /// made from it; null when there is none. An instance made from no shared material only
    /// carries properties (an outline) and leaves the model's colours as they are.
    const Material* replacingMaterial() const { return sharedMaterial_ ? material() : nullptr; }

    /// The solid box, in the object's space, that a model hides what lies behind (a wall piece's
    /// slab, not its skirting or sill); a box of no size hides nothing. A model's bounds are no
    /// such box, so only content that knows its model's shape names one.
    const Vec3& occluderCenter() const { return occluderCenter_; }
    const Vec3& occluderSize() const { return occluderSize_; }
    bool hasOccluder() const {
        return occluderSize_.x > 0 && occluderSize_.y > 0 && occluderSize_.z > 0;
    }
    void setOccluder(const Vec3& center, const Vec3& size) {
        occluderCenter_ = center;
        occluderSize_ = size;
    }

    /// Seen by at least one enabled camera at the last render.
    bool isVisible() const { return visible_; }

private:
    friend class RenderSystem;
    void check(ReadContext& ctx);

    PrimitiveShape shape_ = PrimitiveShape::Box;
    std::shared_ptr<const Model> model_;
    std::string node_;
    // The node index found for model_ and node_ (found again when either changes).
    mutable const Model* nodeModel_ = nullptr;
    mutable std::string nodeName_;
    mutable int nodeIndex_ = -1;
    std::shared_ptr<const Material> sharedMaterial_;
    std::shared_ptr<Material> instance_;
    Vec3 occluderCenter_{0};
    Vec3 occluderSize_{0};

    mutable BoundingBox worldBounds_;
    mutable uint32_t boundsVersion_ = 0;
    mutable bool boundsValid_ = false;
    bool visible_ = false;
    bool invisiblePending_ = false;
};

}  // namespace engine
