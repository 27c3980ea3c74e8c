#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/WorldSystem.h"

namespace engine {

class Animator;

/// Advances every enabled animator of an active object in step 5 of the frame, in the order
/// they were enabled. Animators add themselves when enabled and leave when disabled; one enabled
/// during the pass (by another animator's event) starts advancing next frame.
class AnimationSystem : public WorldSystem {
public:
    explicit AnimationSystem(World& world) : WorldSystem(world) {}
    void advance(float scaledDt) override;
    void componentDestroyed(Component& c) override;

    void add(Animator& animator);
    void remove(Animator& animator);
    /// Animators currently registered.
    size_t size() const { return animators_.size() - holes_; }

private:
    void compact();

    // Removal leaves a hole so an event that disables an animator never shifts the pass.
    std::vector<Animator*> animators_;
    size_t holes_ = 0;
};

}  // namespace engine
