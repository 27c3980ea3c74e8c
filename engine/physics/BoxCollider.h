/*
 * Holds a box collider's full edge lengths, unscaled; the object's world scale enters only in
 * shape().
 */
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    Vec3 size{1};
    void setSize(const Vec3& s);
    ColliderShape shape() const override;
    static void describe(Description<BoxCollider>& d);

private:
    void check(ReadContext& ctx);
};

}  // namespace engine
