/*
 * Moves an agent along the corners of a planned path, one step per advance() call.
 * setDestination() and advance() first call settle(), which finishes a delayed placement or
 * detects a move by other code by comparing the position with lastWritten_; the agent's own moves
 * therefore go through writePosition(). replan() fills path_ and sets corner_, the next corner to
 * reach, which remainingDistance(), arrived() and advance() then read. A new mesh arrives through
 * meshChanged(), which moves the agent only if its spot is no longer walkable.
 */
#include "engine/nav/NavAgent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

namespace {
// Below this the agent counts as at the end of its path.
constexpr float kArrivalSlack = 1e-4f;
}  // namespace

void NavAgent::describe(Description<NavAgent>& d) {
    d.field("speed", &NavAgent::speed)
        .field("angularSpeed", &NavAgent::angularSpeed)
        .field("acceleration", &NavAgent::acceleration)
        .field("stoppingDistance", &NavAgent::stoppingDistance)
        .field("radius", &NavAgent::radius)
        .field("height", &NavAgent::height)
        .field("updateRotation", &NavAgent::updateRotation)
        .validate(&NavAgent::check);
}

void NavAgent::check(ReadContext& ctx) {
    // Written as !(x >= 0) rather than x < 0 so that NaN, for which both comparisons are false, is
    // reported too.
    if (!(speed >= 0)) ctx.fieldError("speed", "must not be negative");
    if (!(stoppingDistance >= 0)) ctx.fieldError("stoppingDistance", "must not be negative");
    if (!(radius > 0)) ctx.fieldError("radius", "must be above zero");
    if (!(height > 0)) ctx.fieldError("height", "must be above zero");
}

void NavAgent::awake() {
    // Colliders already in the scene below this object now belong to the agent.
    if (auto* s = world().findSystem<PhysicsSystem>()) s->ownersChanged(object());
}

void NavAgent::onEnable() {
    NavigationSystem& nav = world().system<NavigationSystem>();
    nav.addAgent(*this);
    resetPath();
    // A pending agent has no path: resetPath() has just run, and setDestination() settles before
    // it plans. That is why settle() can place it and return without replanning.
    placePending_ = true;
    // While a level is coming in its colliders are still arriving: the first move or call
    // places the agent on the finished mesh instead.
    if (!nav.stale()) place(nav);
}

void NavAgent::onDisable() {
    if (auto* nav = world().findSystem<NavigationSystem>()) nav->removeAgent(*this);
    velocity_ = Vec3(0);
    currentSpeed_ = 0;
}

void NavAgent::writePosition(const Vec3& p) {
    transform().setPosition(p);
    // Read back: a parent's transform may round it, and the teleport check compares exactly.
    lastWritten_ = transform().position();
}

bool NavAgent::place(NavigationSystem& nav) {
    placePending_ = false;
    Vec3 p;
    if (!nav.nearestPoint(transform().position(), p)) {
        // With no walkable point the agent stays where it is; recording that position keeps
        // settle() from taking it for a teleport on later calls.
        lastWritten_ = transform().position();
        return false;
    }
    writePosition(p);
    return true;
}

void NavAgent::settle(NavigationSystem& nav) {
    if (placePending_) {
        place(nav);
        return;
    }
    if (transform().position() == lastWritten_) return;
    // Other code moved the object: a teleport onto the nearest walkable point.
    Vec3 p;
    if (nav.nearestPoint(transform().position(), p))
        writePosition(p);
    else
        lastWritten_ = transform().position();
    if (hasPath_) replan(nav);
}

void NavAgent::meshChanged(NavigationSystem& nav) {
    if (placePending_) {
        place(nav);
        return;
    }
    const Vec3 position = transform().position();
    Vec3 p;
    if (!nav.mesh().isWalkable(position) && nav.nearestPoint(position, p)) writePosition(p);
    if (hasPath_) replan(nav);
}

void NavAgent::replan(NavigationSystem& nav) {
    // On failure hasPath_ turns false, so settle() and meshChanged() no longer replan;
    // destination_ is kept, but it takes another setDestination() to plan again.
    hasPath_ = nav.findPath(transform().position(), destination_, path_);
    if (!hasPath_) {
        path_.corners.clear();
        path_.length = 0;
    }
    // Corner 0 is where the agent stands.
    corner_ = std::min<size_t>(1, path_.corners.size());
}

bool NavAgent::setDestination(const Vec3& target) {
    if (!isActiveAndEnabled()) return false;
    NavigationSystem& nav = world().system<NavigationSystem>();
    // Settling first makes the plan start from the agent's placed position. currentSpeed_ is not
    // reset, so a new destination given on the move keeps the pace.
    settle(nav);
    destination_ = target;
    replan(nav);
    return hasPath_;
}

float NavAgent::remainingDistance() const {
    if (!hasPath_ || corner_ >= path_.corners.size()) return 0;
    const std::vector<Vec3>& c = path_.corners;
    float d = glm::distance(transform().position(), c[corner_]);
    for (size_t k = corner_ + 1; k < c.size(); ++k)
        d += glm::distance(c[k - 1], c[k]);
    return d;
}

bool NavAgent::arrived() const {
    return hasPath_ && remainingDistance() <= std::max(stoppingDistance, 0.0f) + kArrivalSlack;
}

void NavAgent::resetPath() {
    hasPath_ = false;
    path_.corners.clear();
    path_.length = 0;
    path_.complete = false;
    corner_ = 0;
    velocity_ = Vec3(0);
    currentSpeed_ = 0;
}

void NavAgent::advance(NavigationSystem& nav, float dt) {
    settle(nav);
    velocity_ = Vec3(0);
    if (!hasPath_) {
        currentSpeed_ = 0;
        return;
    }
    // currentSpeed_ is kept here, so a step of zero time does not restart the acceleration.
    if (dt <= 0) return;
    const float toGo = remainingDistance() - std::max(stoppingDistance, 0.0f);
    if (toGo <= kArrivalSlack) {
        currentSpeed_ = 0;
        return;
    }
    currentSpeed_ = acceleration > 0 ? std::min(speed, currentSpeed_ + acceleration * dt) : speed;
    // Capped at toGo, so the agent halts at the stopping distance without overshooting or slowing
    // down first. From rest with speed 3.5, acceleration 8 and dt 0.02, the speed becomes 0.16 and
    // the travel 0.0032.
    float travel = std::min(std::max(currentSpeed_, 0.0f) * dt, toGo);
    const Vec3 start = transform().position();
    Vec3 position = start;
    const std::vector<Vec3>& c = path_.corners;
    while (travel > 0 && corner_ < c.size()) {
        const Vec3 d = c[corner_] - position;
        const float length = glm::length(d);
        // A corner within reach uses up part of the travel: with 0.5 to go and a corner 0.2 away,
        // 0.3 is left for the next segment. Taking equality here also consumes a corner at
        // distance zero, so the division below never sees a zero length.
        if (length <= travel) {
            position = c[corner_];
            travel -= length;
            ++corner_;
            continue;
        }
        position += d * (travel / length);
        travel = 0;
    }
    writePosition(position);
    velocity_ = (position - start) / dt;
    if (updateRotation) turnToward(Vec3(velocity_.x, 0, velocity_.z), dt);
}

void NavAgent::turnToward(const Vec3& direction, float dt) {
    // Purely vertical or no motion has no heading; atan2(0, 0) would turn the agent toward 0
    // degrees.
    if (glm::dot(direction, direction) < 1e-12f) return;
    const float target = glm::degrees(std::atan2(direction.x, direction.z));
    const Vec3 euler = transform().eulerAngles();
    const float step = std::max(angularSpeed, 0.0f) * dt;
    // std::clamp needs its low bound not above its high one, hence the floor at zero in `step`. At
    // 120 degrees per second and dt 0.02 the limit is 2.4 degrees.
    const float turn = std::clamp(deltaAngle(euler.y, target), -step, step);
    if (turn == 0) return;
    transform().setRotation(quatFromEuler(Vec3(euler.x, euler.y + turn, euler.z)));
}

}  // namespace engine
