/*
 * Opens transform tweens and carries settings and kills to the world's TweenSystem, which holds
 * the entries. Each builder ends in transformTween, which opens an entry under a key of object and
 * property name and returns a handle of index and generation. The chained settings look that entry
 * up again on each call and do nothing once it is gone. The static kills pass the same kind of
 * key, or the bare target, and return 0 when the world has no TweenSystem.
 */
#include "engine/tween/Tween.h"

#include <algorithm>

namespace engine {

namespace {

// Any axis other than X or Y takes the third name.
std::string_view axisName(std::string_view x, std::string_view y, std::string_view z, TweenAxis a) {
    return a == TweenAxis::X ? x : a == TweenAxis::Y ? y : z;
}

}  // namespace

Tween Tween::transformTween(Transform& transform, std::string_view property, Kind kind,
                            TweenValueType type, const Vec4& to, float duration) {
    SceneObject& object = transform.object();
    TweenSystem& system = object.world().system<TweenSystem>();
    const TweenKey key = TweenKey::named(&object, property);
    const uint32_t index = system.open(object, object.lifeToken(), key, kind, type, duration);
    // What this holds depends on the kind: an end value, a single number in x, or the strength of
    // a shake.
    system.entries_[index]->to = to;
    return Tween(system, index, key);
}

Tween Tween::move(Transform& transform, const Vec3& to, float duration) {
    return transformTween(transform, TweenProperty::kPosition, Kind::Position, TweenValueType::Vec3,
                          Vec4(to, 0), duration);
}

Tween Tween::moveAxis(Transform& transform, TweenAxis axis, float to, float duration) {
    const std::string_view property = axisName(TweenProperty::kPositionX, TweenProperty::kPositionY,
                                               TweenProperty::kPositionZ, axis);
    Tween t = transformTween(transform, property, Kind::PositionAxis, TweenValueType::Float,
                             Vec4(to, 0, 0, 0), duration);
    // open() takes no axis, so it is added afterwards to the entry the new handle points at.
    t.entry()->axis = axis;
    return t;
}

Tween Tween::rotate(Transform& transform, const Quat& to, float duration) {
    // Only the direction of the quaternion counts: one of length 2 names the same target as its
    // unit form.
    return transformTween(transform, TweenProperty::kRotation, Kind::Rotation, TweenValueType::Quat,
                          TweenValue<Quat>::pack(glm::normalize(to)), duration);
}

Tween Tween::rotate(Transform& transform, const Vec3& eulerDegrees, float duration) {
    // Full turns are lost in the quaternion: 370 degrees about one axis ends where 10 does.
    return rotate(transform, quatFromEuler(eulerDegrees), duration);
}

Tween Tween::rotateAxis(Transform& transform, TweenAxis axis, float degrees, float duration) {
    const std::string_view property = axisName(TweenProperty::kRotationX, TweenProperty::kRotationY,
                                               TweenProperty::kRotationZ, axis);
    Tween t = transformTween(transform, property, Kind::EulerAxis, TweenValueType::Float,
                             Vec4(degrees, 0, 0, 0), duration);
    t.entry()->axis = axis;
    return t;
}

Tween Tween::scale(Transform& transform, const Vec3& to, float duration) {
    return transformTween(transform, TweenProperty::kScale, Kind::Scale, TweenValueType::Vec3,
                          Vec4(to, 0), duration);
}

Tween Tween::shakePosition(Transform& transform, float duration, const Vec3& strength,
                           float vibrato, float randomness) {
    Tween t = transformTween(transform, TweenProperty::kShakePosition, Kind::ShakePosition,
                             TweenValueType::Vec3, Vec4(strength, 0), duration);
    TweenSystem::Entry& e = *t.entry();
    e.vibrato = vibrato;
    e.randomness = randomness;
    return t;
}

Tween Tween::shakeRotation(Transform& transform, float duration, const Vec3& strength,
                           float vibrato, float randomness) {
    // The value type is Quat, yet `to` holds degrees per axis here, so it must not be unpacked as
    // a rotation.
    Tween t = transformTween(transform, TweenProperty::kShakeRotation, Kind::ShakeRotation,
                             TweenValueType::Quat, Vec4(strength, 0), duration);
    TweenSystem::Entry& e = *t.entry();
    e.vibrato = vibrato;
    e.randomness = randomness;
    return t;
}

int Tween::killAll(SceneObject& object, bool complete) {
    TweenSystem* system = object.world().findSystem<TweenSystem>();
    return system ? system->killObject(object, complete) : 0;
}

int Tween::killAll(Component& target, bool complete) {
    TweenSystem* system = target.world().findSystem<TweenSystem>();
    return system ? system->killTarget(&target, complete) : 0;
}

// Transform tweens are keyed by the object's address, so this overload finds them by their
// property name.
int Tween::kill(SceneObject& object, std::string_view property, bool complete) {
    TweenSystem* system = object.world().findSystem<TweenSystem>();
    return system ? system->kill(TweenKey::named(&object, property), complete) : 0;
}

int Tween::kill(Component& target, std::string_view property, bool complete) {
    TweenSystem* system = target.world().findSystem<TweenSystem>();
    return system ? system->kill(TweenKey::named(&target, property), complete) : 0;
}

Tween Tween::ease(Ease e) const {
    if (auto* x = entry()) x->ease = e;
    return *this;
}

Tween Tween::delay(float seconds) const {
    // A negative delay counts as none.
    if (auto* x = entry()) x->delay = std::max(seconds, 0.0f);
    return *this;
}

Tween Tween::loops(int count, LoopType type) const {
    if (auto* x = entry()) {
        // A count of -5 becomes -1 (forever), 0 becomes 1, and 3 stays 3.
        x->loops = count < 0 ? -1 : std::max(count, 1);
        x->loopType = type;
    }
    return *this;
}

Tween Tween::onComplete(std::function<void()> fn) const {
    // The entry has room for one callback, so a second call replaces the first.
    if (auto* x = entry()) x->onComplete = std::move(fn);
    return *this;
}

Tween Tween::space(TweenSpace s) const {
    if (auto* x = entry()) x->space = s;
    return *this;
}

Tween Tween::unscaled(bool on) const {
    if (auto* x = entry()) x->unscaled = on;
    return *this;
}

void Tween::kill(bool complete) const {
    // finish() gets only the index, so the generation check in entry() has to come first; without
    // it an old handle could end a later tween in the same slot.
    if (entry()) system_->finish(index_, complete);
}

}  // namespace engine
