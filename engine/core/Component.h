#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/TypeInfo.h"
#include "engine/core/Value.h"
#include "engine/routine/Routine.h"

namespace engine {

class SceneObject;
class Transform;
class World;
class Collider;

/// Base of every behaviour. The world calls the hooks below at fixed moments of the frame (see
/// World); they are public only so registration can see which ones a type overrides, and no
/// other code calls them.
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    World& world() const;
    const TypeInfo& type() const { return *type_; }

    bool enabled() const { return enabled_; }
    /// Enabling calls onEnable (and queues start) when the object is active in the hierarchy;
    /// disabling calls onDisable. Timed routines keep running either way.
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }
    bool destroyed() const { return destroyed_; }

    // Lifecycle hooks.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void fixedUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    // Events; they reach every component of an active object, enabled or not.
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
    virtual void onTap() {}
    virtual void onBecameVisible() {}
    virtual void onBecameInvisible() {}
    /// Application pause and resume; reaches components of every active object.
    virtual void onApplicationPause(bool /*paused*/) {}

    // Timed routines.
    /// Runs the routine's body at once, up to its first wait. On an inactive object it does
    /// nothing but log a warning. A name lets stopRoutine(name) find it.
    RoutineHandle startRoutine(Routine routine, std::string name = {});
    /// Starts the routine registered under `name` with an optional argument.
    RoutineHandle startRoutine(std::string_view name, const Value& arg);
    void stopRoutine(const RoutineHandle& handle);
    void stopRoutine(std::string_view name);
    void stopAllRoutines();
    static WaitSeconds wait(float seconds) { return {seconds}; }
    static WaitNextFrame nextFrame() { return {}; }
    static WaitEndOfFrame endOfFrame() { return {}; }

    // Delayed calls by operation name, in scaled time.
    void invoke(std::string_view op, float delay);
    void invokeRepeating(std::string_view op, float delay, float rate);
    void cancelInvoke(std::string_view op);
    void cancelInvoke();
    bool isInvoking(std::string_view op) const;
    bool isInvoking() const;
    /// Calls the named operation now. Returns false (and logs) when the type has no such name.
    bool call(std::string_view op, const Value& arg = {});

    /// A token that turns false when this component is destroyed; weak references use it.
    const std::shared_ptr<bool>& lifeToken() const;

    template <class T>
    T* getComponent() const;

private:
    friend class World;
    friend class SceneObject;
    friend class RoutineScheduler;
    friend class InvokeQueue;

    // Flags first, next to the vtable pointer: the frame loop touches them with the vtable.
    bool enabled_ = true;
    bool awakened_ = false;
    bool onEnabled_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
    bool destroyQueued_ = false;
    uint8_t hooks_ = 0;
    SceneObject* object_ = nullptr;
    const TypeInfo* type_ = &TypeInfo::anonymous();
    int32_t slot_[3] = {-1, -1, -1};
    uint32_t pendingInvokes_ = 0;
    /// The frame-hook pass that last called it (see World::runHooks).
    uint64_t hookPass_ = 0;
    std::vector<std::shared_ptr<RoutineState>> routines_;
    mutable std::shared_ptr<bool> alive_;
};

/// The frame hooks T overrides, seen from the type of &T::hook (a base's own member pointer
/// type means T inherits it unchanged).
template <class T>
constexpr uint32_t hooksOf() {
    uint32_t h = 0;
    if (!std::is_same_v<decltype(&T::update), void (Component::*)()>) h |= kHookUpdate;
    if (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>) h |= kHookLateUpdate;
    if (!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>) h |= kHookFixedUpdate;
    return h;
}

/// A reference that reads as null once its target is destroyed.
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T* p) : ptr_(p), alive_(p ? p->lifeToken() : nullptr) {}  // NOLINT: implicit on purpose
    T* get() const { return alive_ && *alive_ ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<bool> alive_;
};

}  // namespace engine
