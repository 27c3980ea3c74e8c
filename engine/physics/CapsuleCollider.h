#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// A capsule standing along the object's local y axis; `height` is tip to tip.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2;
    void setSize(float r, float h);
    ColliderShape shape() const override;
    static void describe(Description<CapsuleCollider>& d);

private:
    void check(ReadContext& ctx);
};

}  // namespace engine
