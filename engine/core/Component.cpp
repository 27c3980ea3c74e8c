/*
 * Passes the calls a behaviour makes on itself to the world's services: enabling to World, timed
 * routines to its scheduler, delayed calls to its invoke queue. Operations and routines given by
 * name to be started or called are first looked up in type_, and an unknown name is logged as an
 * error. Calls that reach the world need a component attached to an object, since world() goes
 * through object_.
 */
#include "engine/core/Component.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() {
    // The token exists only if lifeToken was called. Holders share the bool, so they can still
    // read it after the component is gone.
    if (alive_) *alive_ = false;
}

Transform& Component::transform() const {
    return object_->transform();
}

World& Component::world() const {
    return object_->world();
}

const std::shared_ptr<bool>& Component::lifeToken() const {
    // Made on first use; one asked for after destroyed_ is set starts out false.
    if (!alive_) alive_ = std::make_shared<bool>(!destroyed_);
    return alive_;
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Stored before the checks, so the flag changes even when no hook may run now.
    enabled_ = enabled;
    if (!object_ || !object_->live() || !object_->activeInHierarchy() || !awakened_ || destroyed_)
        return;
    if (enabled)
        world().enableComponent(*this);
    else if (onEnabled_)
        world().disableComponent(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && object_ && object_->activeInHierarchy();
}

RoutineHandle Component::startRoutine(Routine routine, std::string name) {
    if (!object_->activeInHierarchy() || destroyed_) {
        world().log().warning("Routine '" + name + "' not started: '" + object_->path() +
                              "' is inactive");
        return {};
    }
    return world().routines().start(*this, std::move(routine), std::move(name));
}

RoutineHandle Component::startRoutine(std::string_view name, const Value& arg) {
    const Operation* op = type_->findOperation(name);
    if (!op || !op->isRoutine()) {
        world().log().error(type_->name + " has no routine named '" + std::string(name) + "'");
        return {};
    }
    // Checked before op->routine is called, so no routine is built for an inactive object.
    if (!object_->activeInHierarchy() || destroyed_) {
        world().log().warning("Routine '" + std::string(name) + "' not started: '" +
                              object_->path() + "' is inactive");
        return {};
    }
    return world().routines().start(*this, op->routine(*this, arg), std::string(name));
}

void Component::stopRoutine(const RoutineHandle& handle) {
    // An empty handle, or one for another component's routine, is ignored.
    if (handle.state() && handle.state()->owner == this) world().routines().stop(handle.state());
}

void Component::stopRoutine(std::string_view name) {
    // A copy, so the loop holds even if stopping changes routines_. Every routine of that name is
    // stopped, not just the first.
    auto copy = routines_;
    for (auto& s : copy)
        if (s->name == name) world().routines().stop(s);
}

void Component::stopAllRoutines() {
    if (routines_.empty()) return;
    auto copy = routines_;
    for (auto& s : copy)
        world().routines().stop(s);
}

void Component::invoke(std::string_view op, float delay) {
    // A rate of 0 means a single call.
    invokeRepeating(op, delay, 0);
}

void Component::invokeRepeating(std::string_view op, float delay, float rate) {
    const Operation* o = type_->findOperation(op);
    if (!o || o->isRoutine()) {
        world().log().error(type_->name + " has no operation named '" + std::string(op) + "'");
        return;
    }
    world().invokes().add(*this, *o, delay, rate);
}

void Component::cancelInvoke(std::string_view op) {
    // With nothing pending the queue is not asked.
    if (pendingInvokes_) world().invokes().cancel(*this, op);
}

void Component::cancelInvoke() {
    if (pendingInvokes_) world().invokes().cancel(*this, {});
}

bool Component::isInvoking(std::string_view op) const {
    return pendingInvokes_ && world().invokes().pending(*this, op);
}

bool Component::isInvoking() const {
    return pendingInvokes_ > 0;
}

bool Component::call(std::string_view op, const Value& arg) {
    const Operation* o = type_->findOperation(op);
    if (!o) {
        world().log().error(type_->name + " has no operation named '" + std::string(op) + "'");
        return false;
    }
    // The result tells only that the name was found: a routine refused on an inactive object still
    // gives true, and a plain operation runs without an active check.
    if (o->isRoutine())
        startRoutine(op, arg);
    else
        o->call(*this, arg);
    return true;
}

}  // namespace engine
