#pragma once

namespace engine {

class World;
class Component;
class SceneObject;

/// A service that the world steps at fixed points of the frame (physics, navigation, animation,
/// tweens, audio, UI, rendering). A world makes its systems when it is made, from its
/// SystemList, and every phase runs them in the list's order.
class WorldSystem {
public:
    explicit WorldSystem(World& world) : world_(world) {}
    WorldSystem(const WorldSystem&) = delete;
    WorldSystem& operator=(const WorldSystem&) = delete;
    virtual ~WorldSystem() = default;

    /// Step 1: input for this frame.
    virtual void beginFrame(float /*unscaledDt*/) {}
    /// Step 3, after the fixedUpdate hooks of one fixed step.
    virtual void fixedStep(float /*dt*/) {}
    /// Step 5, after update and the routines: navigation, animation, tweens.
    virtual void advance(float /*scaledDt*/) {}
    /// Step 7, before end-of-frame routines: rendering and visibility.
    virtual void render() {}
    /// Called while a component is being destroyed (after its onDestroy), before it is freed.
    virtual void componentDestroyed(Component& /*c*/) {}
    /// Called while an object is being destroyed, before it is freed.
    virtual void objectDestroyed(SceneObject& /*o*/) {}

protected:
    World& world_;
};

}  // namespace engine
