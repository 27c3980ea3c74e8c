#pragma once
#include <cstddef>
#include <functional>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

/// A handle to one tween, and the builder of its settings:
///
///     Tween::move(door.transform(), {0, 2, 0}, 1.5f)
///         .ease(Ease::InOutSine).delay(0.5f).loops(2, LoopType::PingPong)
///         .onComplete([this] { doorDone(); });
///
/// A tween reads its start value when it starts (after its delay), then writes its target
/// every frame in step 5, in scaled time by default. Starting a tween of a property that is
/// already tweened on the same target replaces the running one, whose callback is not called.
/// A tween whose target is destroyed ends without its callback. Once a tween has ended
/// (finished, killed, replaced, or its target gone) its handle does nothing. Handles are small
/// values owned by whoever holds them; the tween itself belongs to the world's TweenSystem, so
/// a handle must not outlive its world.
class Tween {
public:
    Tween() = default;

    // Transforms: world space unless local(); scale is always local.
    static Tween move(Transform& transform, const Vec3& to, float duration);
    /// One coordinate only: each frame it writes just that component, so other code keeps
    /// moving the other two.
    static Tween moveAxis(Transform& transform, TweenAxis axis, float to, float duration);
    static Tween moveY(Transform& t, float y, float duration) {
        return moveAxis(t, TweenAxis::Y, y, duration);
    }
    /// Turns along the shorter arc to `to`.
    static Tween rotate(Transform& transform, const Quat& to, float duration);
    /// Turns along the shorter arc to the rotation of these Euler angles (degrees).
    static Tween rotate(Transform& transform, const Vec3& eulerDegrees, float duration);
    /// One Euler angle only, the shorter way round: each frame it writes just that angle, so
    /// other code keeps turning the other two.
    static Tween rotateAxis(Transform& transform, TweenAxis axis, float degrees, float duration);
    static Tween rotateX(Transform& t, float degrees, float duration) {
        return rotateAxis(t, TweenAxis::X, degrees, duration);
    }
    static Tween rotateY(Transform& t, float degrees, float duration) {
        return rotateAxis(t, TweenAxis::Y, degrees, duration);
    }
    static Tween scale(Transform& transform, const Vec3& to, float duration);
    /// Shakes about the position it starts at and ends exactly there. `strength` is the
    /// largest offset along each axis (an axis of 0 is never touched), `vibrato` the shakes per
    /// second, `randomness` how many degrees (0 to 180) each shake may stray from straight
    /// back and forth. The shake fades out by itself; ease() does not apply.
    static Tween shakePosition(Transform& transform, float duration, const Vec3& strength,
                               float vibrato = 10, float randomness = 90);
    /// As shakePosition, with `strength` in degrees of Euler angles about the start rotation.
    static Tween shakeRotation(Transform& transform, float duration, const Vec3& strength,
                               float vibrato = 10, float randomness = 90);

    // Any property. Values: float, Vec2, Vec3, Vec4, Color or Quat.
    /// Through a getter (read once, at the start) and a setter (called every frame). The tween
    /// ends when `target` is destroyed; `property` names it for replacing and killing, so
    /// (target, "alpha") is one property however many tweens start on it.
    template <class Get, class Set>
    static Tween to(Component& target, std::string_view property, Get get, Set set,
                    const std::decay_t<std::invoke_result_t<Get&>>& to, float duration);
    template <class Get, class Set>
    static Tween to(SceneObject& target, std::string_view property, Get get, Set set,
                    const std::decay_t<std::invoke_result_t<Get&>>& to, float duration);
    /// A field of a component, written directly: `Tween::to(rect, &RectTransform::sizeDelta,
    /// {200, 50}, 0.3f)`. The field itself is the property.
    template <class Obj, class C, class T>
    static Tween to(Obj& target, T C::*member, const std::type_identity_t<T>& to, float duration);
    /// The alpha of a colour field, leaving red, green and blue to other code.
    template <class Obj, class C>
    static Tween alpha(Obj& target, Color C::*member, float to, float duration);

    // Killing from outside; each returns how many tweens ended. With `complete` every one
    // jumps to its end value and calls its callback first.
    /// Every tween of the object: its transform's and those of its components.
    static int killAll(SceneObject& object, bool complete = false);
    /// Every tween whose target is this component.
    static int killAll(Component& target, bool complete = false);
    /// The tween of one named property (a TweenProperty name for transforms).
    static int kill(SceneObject& object, std::string_view property, bool complete = false);
    static int kill(Component& target, std::string_view property, bool complete = false);
    template <class Obj, class C, class T>
    static int kill(Obj& target, T C::*member, bool complete = false);

    // Settings. Each returns the handle, so they chain. Space and delay count only before the
    // tween starts (the frame its delay ends); the others apply from the next frame.
    Tween ease(Ease e) const;
    Tween delay(float seconds) const;
    /// Plays `count` times (each time one duration; a ping-pong counts there and back as
    /// two), or forever with -1.
    Tween loops(int count, LoopType type = LoopType::Restart) const;
    /// Called once, after the end value of the last loop is written; not on a kill without
    /// `complete`, a replacement, or a destroyed target. It may start and kill tweens.
    Tween onComplete(std::function<void()> fn) const;
    Tween space(TweenSpace s) const;
    Tween local() const { return space(TweenSpace::Local); }
    /// Runs in real time, whatever the time scale (menus, pause screens).
    Tween unscaled(bool on = true) const;

    /// Ends the tween; with `complete` it first jumps to its end value and calls its callback.
    void kill(bool complete = false) const;
    bool active() const { return entry() != nullptr; }
    /// What the tween animates; also valid after it has ended.
    TweenKey key() const { return key_; }

private:
    using Kind = TweenSystem::Kind;
    Tween(TweenSystem& system, uint32_t index, TweenKey key)
        : system_(&system),
          index_(index),
          generation_(system.entries_[index]->generation),
          key_(key) {}
    TweenSystem::Entry* entry() const {
        return system_ ? system_->find(index_, generation_) : nullptr;
    }
    static Tween transformTween(Transform& transform, std::string_view property, Kind kind,
                                TweenValueType type, const Vec4& to, float duration);
    template <class Get, class Set>
    static Tween property(SceneObject& object, const void* target,
                          const std::shared_ptr<bool>& alive, std::string_view property, Get get,
                          Set set, const std::decay_t<std::invoke_result_t<Get&>>& to,
                          float duration);
    static TweenKey fieldKey(const Component& target, const void* field) {
        const auto offset =
            reinterpret_cast<const std::byte*>(field) - reinterpret_cast<const std::byte*>(&target);
        return TweenKey::field(&target, static_cast<size_t>(offset));
    }
    template <class T>
    static Tween field(Component& target, T& field, const T& to, float duration);

    TweenSystem* system_ = nullptr;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
    TweenKey key_;
};

template <class Get, class Set>
Tween Tween::property(SceneObject& object, const void* target, const std::shared_ptr<bool>& alive,
                      std::string_view property, Get get, Set set,
                      const std::decay_t<std::invoke_result_t<Get&>>& to, float duration) {
    using T = std::decay_t<std::invoke_result_t<Get&>>;
    TweenSystem& system = object.world().system<TweenSystem>();
    const TweenKey key = TweenKey::named(target, property);
    const uint32_t index =
        system.open(object, alive, key, Kind::Property, TweenValue<T>::type, duration);
    TweenSystem::Entry& e = *system.entries_[index];
    e.to = TweenValue<T>::pack(to);
    e.get = [get = std::move(get)]() mutable { return TweenValue<T>::pack(get()); };
    e.set = [set = std::move(set)](const Vec4& v) mutable { set(TweenValue<T>::unpack(v)); };
    return Tween(system, index, key);
}

template <class Get, class Set>
Tween Tween::to(Component& target, std::string_view property, Get get, Set set,
                const std::decay_t<std::invoke_result_t<Get&>>& to, float duration) {
    return Tween::property(target.object(), &target, target.lifeToken(), property, std::move(get),
                           std::move(set), to, duration);
}

template <class Get, class Set>
Tween Tween::to(SceneObject& target, std::string_view property, Get get, Set set,
                const std::decay_t<std::invoke_result_t<Get&>>& to, float duration) {
    return Tween::property(target, &target, target.lifeToken(), property, std::move(get),
                           std::move(set), to, duration);
}

template <class T>
Tween Tween::field(Component& target, T& field, const T& to, float duration) {
    TweenSystem& system = target.world().system<TweenSystem>();
    const TweenKey key = fieldKey(target, &field);
    const uint32_t index = system.open(target.object(), target.lifeToken(), key, Kind::Field,
                                       TweenValue<T>::type, duration);
    TweenSystem::Entry& e = *system.entries_[index];
    e.field = &field;
    e.to = TweenValue<T>::pack(to);
    return Tween(system, index, key);
}

template <class Obj, class C, class T>
Tween Tween::to(Obj& target, T C::*member, const std::type_identity_t<T>& to, float duration) {
    static_assert(std::is_base_of_v<Component, Obj> && std::is_base_of_v<C, Obj>,
                  "field tweens take a component and one of its fields");
    return field<T>(target, target.*member, to, duration);
}

template <class Obj, class C>
Tween Tween::alpha(Obj& target, Color C::*member, float to, float duration) {
    static_assert(std::is_base_of_v<Component, Obj> && std::is_base_of_v<C, Obj>,
                  "alpha tweens take a component and one of its colour fields");
    return field<float>(target, (target.*member).a, to, duration);
}

template <class Obj, class C, class T>
int Tween::kill(Obj& target, T C::*member, bool complete) {
    static_assert(std::is_base_of_v<Component, Obj> && std::is_base_of_v<C, Obj>);
    TweenSystem* system = target.world().template findSystem<TweenSystem>();
    const Component& owner = target;
    return system ? system->kill(fieldKey(owner, &(target.*member)), complete) : 0;
}

}  // namespace engine
