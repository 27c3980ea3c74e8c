/*
 * A ball-shaped collider whose radius is given before the object's scale is applied.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    ColliderShape shape() const override;
    static void describe(Description<SphereCollider>& d);

private:
    void check(ReadContext& ctx);
};

}  // namespace engine
