#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/data/Description.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine
class HUD;

/// A pick-up volume that only clears Constant::FinishLevel when an object tagged exactly "key"
/// enters; "Collectable" and "Destructable" objects, and leaving, change nothing.
class CollectAbleObjects : public engine::Component {
public:
    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
    /// Always true: it casts no ray and reads none of its arguments.
    bool RayCastObject(const engine::Transform* from, const engine::Transform* to,
                       const std::string& tag) const;

    static void describe(engine::Description<CollectAbleObjects>& d);

private:
    HUD* mHud_ = nullptr;
};
