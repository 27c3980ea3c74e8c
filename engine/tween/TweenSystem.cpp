#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// Frame times are floats summed in doubles; a tween whose end lies within this of the clock
// ends on this frame rather than a frame late.
constexpr double kEpsilon = 1e-5;

uint32_t hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

// Uniform in [0, 1) from a seed, a shake point and a channel.
float unit(uint32_t seed, int i, uint32_t channel) {
    const uint32_t h = hash(seed ^ hash(static_cast<uint32_t>(i) * 4u + channel));
    return static_cast<float>(h >> 8) * (1.0f / 16777216.0f);
}

float& component(Vec3& v, TweenAxis axis) {
    return v[static_cast<int>(axis)];
}

}  // namespace

uint32_t TweenSystem::open(SceneObject& object, const std::shared_ptr<bool>& alive,
                           const TweenKey& key, Kind kind, TweenValueType type, float duration) {
    for (uint32_t i = 0; i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        if (e.live && e.key == key) release(e, i);
    }
    uint32_t index;
    if (free_.empty()) {
        index = static_cast<uint32_t>(entries_.size());
        entries_.push_back(std::make_unique<Entry>());
        // Releasing never allocates: the free list can always hold every record.
        free_.reserve(entries_.size());
    } else {
        index = free_.back();
        free_.pop_back();
    }
    Entry& e = *entries_[index];
    const uint32_t generation = e.generation;
    e = Entry{};
    e.generation = generation;
    e.live = true;
    e.kind = kind;
    e.type = type;
    e.key = key;
    e.object = &object;
    e.alive = alive;
    e.duration = std::max(duration, 0.0f);
    e.seed = hash(nextSeed_++);
    if (advancing_) e.skipFrame = frame_;
    ++active_;
    return index;
}

TweenSystem::Entry* TweenSystem::find(uint32_t index, uint32_t generation) const {
    if (index >= entries_.size()) return nullptr;
    Entry* e = entries_[index].get();
    // A tween whose target is gone is over, even before advance() reaps its record.
    return e->live && e->generation == generation && *e->alive ? e : nullptr;
}

void TweenSystem::release(Entry& e, uint32_t index) {
    e.live = false;
    ++e.generation;
    e.alive.reset();
    e.get = nullptr;
    e.set = nullptr;
    e.onComplete = nullptr;
    free_.push_back(index);
    --active_;
}

void TweenSystem::finish(uint32_t index, bool complete) {
    Entry& e = *entries_[index];
    // A gone target is never written, and its tween is never reported complete.
    complete = complete && *e.alive;
    if (complete) {
        const uint32_t generation = e.generation;
        if (!e.started) {
            capture(e);
            e.started = true;
        }
        // The last loop decides where the tween rests: a ping-pong with an even count ends
        // back at its start. An endless one ends where its current loop is heading.
        bool forward = e.forward;
        if (e.loopType == LoopType::Restart)
            forward = true;
        else if (e.loops > 0)
            forward = (e.loops - 1) % 2 == 0;
        write(e, forward ? 1.0f : 0.0f);
        // The setter may have killed or replaced this tween.
        if (!e.live || e.generation != generation) return;
    }
    std::function<void()> done = complete ? std::move(e.onComplete) : nullptr;
    release(e, index);
    if (done) done();
}

void TweenSystem::advance(float scaledDt) {
    const float unscaledDt = world_.time().unscaledDeltaTime();
    frame_ = world_.time().frameCount();
    advancing_ = true;
    // Records stay put when the pool grows (callbacks may start tweens), so `e` stays valid.
    for (uint32_t i = 0; i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        if (!e.live || e.skipFrame == frame_) continue;
        if (!*e.alive) {
            release(e, i);
            continue;
        }
        e.elapsed += e.unscaled ? unscaledDt : scaledDt;
        if (!e.started) {
            if (e.elapsed + kEpsilon < e.delay) continue;
            // Time past the delay counts towards the tween.
            e.elapsed = std::max(0.0, e.elapsed - e.delay);
            capture(e);
            e.started = true;
        }
        if (e.duration <= 0) {
            finish(i, true);
            continue;
        }
        if (e.elapsed + kEpsilon >= e.duration) {
            // Whole loops run this frame; what is left over carries into the next loop.
            const double legs = std::floor((e.elapsed + kEpsilon) / e.duration);
            if (e.loops >= 0 && static_cast<double>(e.loopsDone) + legs >= e.loops) {
                finish(i, true);
                continue;
            }
            e.loopsDone += static_cast<int64_t>(legs);
            e.elapsed = std::max(0.0, e.elapsed - legs * e.duration);
            if (e.loopType == LoopType::PingPong && std::fmod(legs, 2.0) == 1.0)
                e.forward = !e.forward;
        }
        const float t = static_cast<float>(e.elapsed / e.duration);
        write(e, e.forward ? t : 1 - t);
    }
    advancing_ = false;
}

void TweenSystem::capture(Entry& e) {
    Transform& tr = e.object->transform();
    const bool world = e.space == TweenSpace::World;
    switch (e.kind) {
        case Kind::Position:
        case Kind::ShakePosition:
            // A shake keeps its strength in `to`; only `from` is read.
            e.from = Vec4(world ? tr.position() : tr.localPosition(), 0);
            break;
        case Kind::PositionAxis: {
            Vec3 p = world ? tr.position() : tr.localPosition();
            e.from.x = component(p, e.axis);
            break;
        }
        case Kind::Rotation:
        case Kind::ShakeRotation:
            e.from = TweenValue<Quat>::pack(world ? tr.rotation() : tr.localRotation());
            break;
        case Kind::EulerAxis: {
            Vec3 angles = world ? tr.eulerAngles() : tr.localEulerAngles();
            e.from.x = component(angles, e.axis);
            // The shorter way round; `to` held the target angle until now.
            e.to.x = e.from.x + deltaAngle(e.from.x, e.to.x);
            break;
        }
        case Kind::Scale:
            e.from = Vec4(tr.localScale(), 0);
            break;
        case Kind::Field:
            switch (e.type) {
                case TweenValueType::Float:
                    e.from = TweenValue<float>::pack(*static_cast<float*>(e.field));
                    break;
                case TweenValueType::Vec2:
                    e.from = TweenValue<Vec2>::pack(*static_cast<Vec2*>(e.field));
                    break;
                case TweenValueType::Vec3:
                    e.from = TweenValue<Vec3>::pack(*static_cast<Vec3*>(e.field));
                    break;
                case TweenValueType::Vec4:
                    e.from = *static_cast<Vec4*>(e.field);
                    break;
                case TweenValueType::Color:
                    e.from = TweenValue<Color>::pack(*static_cast<Color*>(e.field));
                    break;
                case TweenValueType::Quat:
                    e.from = TweenValue<Quat>::pack(*static_cast<Quat*>(e.field));
                    break;
            }
            break;
        case Kind::Property:
            e.from = e.get();
            break;
    }
}

Vec4 TweenSystem::mix(const Entry& e, float k) const {
    // Exact ends, so a finished tween lands on its value bit for bit.
    if (k == 0) return e.from;
    if (k == 1) return e.to;
    if (e.type == TweenValueType::Quat) {
        const Quat q =
            glm::slerp(TweenValue<Quat>::unpack(e.from), TweenValue<Quat>::unpack(e.to), k);
        return TweenValue<Quat>::pack(glm::normalize(q));
    }
    return e.from + (e.to - e.from) * k;
}

Vec3 TweenSystem::shakePoint(const Entry& e, int i, int segments) const {
    if (i <= 0 || i >= segments) return Vec3(0);
    const Vec3 strength(e.to);
    const float length = glm::length(strength);
    if (length <= 0) return Vec3(0);
    const Vec3 base = strength / length;
    // Tilt the back-and-forth direction by up to `randomness` degrees towards a random side.
    Vec3 side(unit(e.seed, i, 0) * 2 - 1, unit(e.seed, i, 1) * 2 - 1, unit(e.seed, i, 2) * 2 - 1);
    side -= glm::dot(side, base) * base;
    const float sideLength = glm::length(side);
    side = sideLength > 1e-4f ? side / sideLength : Vec3(0);
    const float angle = glm::radians(std::clamp(e.randomness, 0.0f, 180.0f)) * unit(e.seed, i, 3);
    const float sign = i % 2 == 1 ? 1.0f : -1.0f;
    const Vec3 direction = sign * (base * std::cos(angle) + side * std::sin(angle));
    // Each axis stays within its own strength, fading out towards the end.
    const float fade = 1 - static_cast<float>(i) / static_cast<float>(segments);
    return strength * direction * fade;
}

Vec3 TweenSystem::shakeOffset(const Entry& e, float p) const {
    if (p <= 0 || p >= 1) return Vec3(0);
    const int segments = std::max(1, static_cast<int>(std::lround(e.vibrato * e.duration)));
    const float at = p * static_cast<float>(segments);
    const int i = std::min(static_cast<int>(at), segments - 1);
    const Vec3 a = shakePoint(e, i, segments);
    const Vec3 b = shakePoint(e, i + 1, segments);
    return a + (b - a) * easeAt(Ease::InOutSine, at - static_cast<float>(i));
}

void TweenSystem::write(Entry& e, float p) {
    if (e.kind == Kind::Property) {
        e.set(mix(e, easeAt(e.ease, p)));
        return;
    }
    if (e.kind == Kind::Field) {
        const Vec4 v = mix(e, easeAt(e.ease, p));
        switch (e.type) {
            case TweenValueType::Float:
                *static_cast<float*>(e.field) = v.x;
                break;
            case TweenValueType::Vec2:
                *static_cast<Vec2*>(e.field) = TweenValue<Vec2>::unpack(v);
                break;
            case TweenValueType::Vec3:
                *static_cast<Vec3*>(e.field) = TweenValue<Vec3>::unpack(v);
                break;
            case TweenValueType::Vec4:
                *static_cast<Vec4*>(e.field) = v;
                break;
            case TweenValueType::Color:
                *static_cast<Color*>(e.field) = TweenValue<Color>::unpack(v);
                break;
            case TweenValueType::Quat:
                *static_cast<Quat*>(e.field) = TweenValue<Quat>::unpack(v);
                break;
        }
        return;
    }
    Transform& tr = e.object->transform();
    const bool world = e.space == TweenSpace::World;
    switch (e.kind) {
        case Kind::Position: {
            const Vec3 v(mix(e, easeAt(e.ease, p)));
            world ? tr.setPosition(v) : tr.setLocalPosition(v);
            break;
        }
        case Kind::PositionAxis: {
            // Only this coordinate: the others are whatever other code left this frame.
            Vec3 v = world ? tr.position() : tr.localPosition();
            component(v, e.axis) = mix(e, easeAt(e.ease, p)).x;
            world ? tr.setPosition(v) : tr.setLocalPosition(v);
            break;
        }
        case Kind::Rotation: {
            const Quat q = TweenValue<Quat>::unpack(mix(e, easeAt(e.ease, p)));
            world ? tr.setRotation(q) : tr.setLocalRotation(q);
            break;
        }
        case Kind::EulerAxis: {
            Vec3 angles = world ? tr.eulerAngles() : tr.localEulerAngles();
            component(angles, e.axis) = mix(e, easeAt(e.ease, p)).x;
            world ? tr.setEulerAngles(angles) : tr.setLocalEulerAngles(angles);
            break;
        }
        case Kind::Scale:
            tr.setLocalScale(Vec3(mix(e, easeAt(e.ease, p))));
            break;
        case Kind::ShakePosition: {
            // Shakes follow their own fading wave; the ease does not apply. The ends are the
            // start itself.
            const Vec3 v = p <= 0 || p >= 1 ? Vec3(e.from) : Vec3(e.from) + shakeOffset(e, p);
            world ? tr.setPosition(v) : tr.setLocalPosition(v);
            break;
        }
        case Kind::ShakeRotation: {
            const Quat start = TweenValue<Quat>::unpack(e.from);
            const Quat q = p <= 0 || p >= 1 ? start : start * quatFromEuler(shakeOffset(e, p));
            world ? tr.setRotation(q) : tr.setLocalRotation(q);
            break;
        }
        case Kind::Field:
        case Kind::Property:
            break;
    }
}

template <class Match>
int TweenSystem::killWhere(const Match& match, bool complete) {
    int ended = 0;
    // By index: a completion callback may start or kill tweens.
    for (uint32_t i = 0; i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        if (!e.live || !match(e)) continue;
        // A record whose target is gone only shares its address with a newer object.
        if (!*e.alive) {
            release(e, i);
            continue;
        }
        ++ended;
        finish(i, complete);
    }
    return ended;
}

int TweenSystem::kill(const TweenKey& key, bool complete) {
    return killWhere([&](const Entry& e) { return e.key == key; }, complete);
}

int TweenSystem::killTarget(const void* target, bool complete) {
    return killWhere([&](const Entry& e) { return e.key.target == target; }, complete);
}

int TweenSystem::killObject(const SceneObject& object, bool complete) {
    return killWhere([&](const Entry& e) { return e.object == &object; }, complete);
}

bool TweenSystem::isTweening(const TweenKey& key) const {
    for (const auto& e : entries_)
        if (e->live && *e->alive && e->key == key) return true;
    return false;
}

}  // namespace engine
