/*
 * Plays a state machine of clips on an object's child transforms and fires timed events along the
 * way. The setters write params_; advance then turns frame time into a budget, takes transitions
 * whose conditions hold, moves clipTime_ through playClip, which fires the events it passes, and
 * writes the pose with sample. params_, bindings_ and state_ are all tied to the indexes of one
 * loaded data object, so prepare must run before they are used after data_ changes. Event handlers
 * may disable the animator or give it new data in mid-advance; epoch_ is how the running advance
 * notices and stops.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/data/ReadContext.h"

namespace engine {

namespace {
// Transitions taken in one frame at most: two states whose transitions both hold would
// otherwise swap forever.
constexpr int kMaxTransitionsPerFrame = 8;
// Steps of one frame's advance (each ends at an exit time or the frame's end).
constexpr int kMaxPasses = 16;
// Loops played event by event in one frame; beyond that whole loops are skipped silently.
constexpr int kMaxWrapsPerFrame = 64;
// Normalised time within which an exit time counts as reached.
constexpr double kExitEpsilon = 1e-6;
// Seconds within which the end of a clip counts as reached, so rounding never loses its events.
constexpr double kEndEpsilon = 1e-7;

std::string_view typeName(AnimationData::ParamType t) {
    switch (t) {
        case AnimationData::ParamType::Int:
            return "int";
        case AnimationData::ParamType::Bool:
            return "bool";
        case AnimationData::ParamType::Float:
            return "float";
        case AnimationData::ParamType::Trigger:
            break;
    }
    return "trigger";
}

// Whether an event's argument suits the operation; an operation without a parameter ignores it.
bool argumentFits(const Operation& op, const Value& arg) {
    // Int and float arguments suit all three numeric kinds, so an event giving 1 fits an operation
    // that takes a float or a bool.
    const bool isNumber = std::holds_alternative<int>(arg) || std::holds_alternative<float>(arg);
    switch (op.arg) {
        case ArgKind::None:
            return true;
        case ArgKind::Int:
        case ArgKind::Float:
        case ArgKind::Bool:
            return isNumber;
        case ArgKind::String:
            return std::holds_alternative<std::string>(arg);
        default:
            return false;
    }
}

}  // namespace

void Animator::describe(Description<Animator>& d) {
    d.field("data", &Animator::data_)
        .field("speed", &Animator::speed_)
        .field("eventReceiver", &Animator::eventReceiver)
        .validate(&Animator::check);
}

void Animator::setData(std::shared_ptr<const AnimationData> data) {
    data_ = std::move(data);
    // Ends an advance in progress: the state and clip it is playing belong to the data just
    // replaced.
    ++epoch_;
    reset();
}

// ---------------------------------------------------------------------------------- state

void Animator::prepare() {
    // The data field is filled by the loader without a call, so a change is noticed here.
    if (prepared_ != data_.get()) reset();
}

// Afterwards params_ runs parallel to data_->parameters(), so one index serves both. Without data
// it is empty and state_ is -1.
void Animator::reset() {
    prepared_ = data_.get();
    params_.clear();
    bindings_.clear();
    bindingsResolved_ = false;
    if (data_)
        for (const auto& p : data_->parameters())
            params_.push_back(p.initial);
    restart();
}

// Leaves the parameters alone, so onEnable can return to the entry state while keeping values set
// earlier.
void Animator::restart() {
    state_ = data_ ? data_->entry() : -1;
    loops_ = 0;
    clipTime_ = 0;
}

void Animator::resolveBindings() {
    bindingsResolved_ = true;
    // One binding per path, in the order of paths(), because tracks and bones refer to them by
    // that index. A path without a child keeps its empty Binding and is skipped when sampling.
    bindings_.assign(data_ ? data_->paths().size() : 0, Binding{});
    for (size_t i = 0; i < bindings_.size(); ++i) {
        const std::string& path = data_->paths()[i];
        // The life token is kept beside the pointer because the child may be destroyed later;
        // readers test it before touching the transform.
        if (SceneObject* o = object().findChild(path))
            bindings_[i] = {&o->transform(), o->lifeToken()};
        else
            world().log().warning("Animator on '" + object().path() + "': no child '" + path +
                                  "' for " + data_->assetPath());
    }
}

void Animator::onEnable() {
    prepare();
    restart();
    // Children may have changed while it was off.
    bindingsResolved_ = false;
    // An event handler may disable and re-enable the animator in one call. It then looks enabled
    // again, and only the changed epoch tells the running advance that playback was restarted.
    ++epoch_;
    world().system<AnimationSystem>().add(*this);
}

void Animator::onDisable() {
    ++epoch_;
    if (auto* s = world().findSystem<AnimationSystem>()) s->remove(*this);
}

const std::string& Animator::stateName() const {
    static const std::string kNone;
    if (!data_) return kNone;
    // Not prepared yet: it will start in the entry state.
    const int s = prepared_ == data_.get() ? state_ : data_->entry();
    return data_->states()[static_cast<size_t>(s)].name;
}

float Animator::normalizedTime() const {
    return static_cast<float>(normalized());
}

// Whole loops plus the fraction of the current one: 2 loops and 0.5 s into a 2 s clip give 2.25.
// An exit time above 1 therefore counts loops.
double Animator::normalized() const {
    if (!data_ || prepared_ != data_.get() || state_ < 0) return 0;
    const auto& state = data_->states()[static_cast<size_t>(state_)];
    const double length = data_->clips()[static_cast<size_t>(state.clip)].length;
    return loops_ + clipTime_ / length;
}

SceneObject* Animator::bone(std::string_view name) {
    prepare();
    if (!data_) return nullptr;
    const int b = data_->findBone(name);
    if (b < 0) return nullptr;
    // Lets callers ask for a bone before the first advance, which would otherwise be the one to
    // resolve the bindings.
    if (!bindingsResolved_) resolveBindings();
    const Binding& binding =
        bindings_[static_cast<size_t>(data_->bones()[static_cast<size_t>(b)].path)];
    return binding.transform && *binding.alive ? &binding.transform->object() : nullptr;
}

// ---------------------------------------------------------------------------------- parameters

Animator::ParamValue* Animator::param(std::string_view name, ParamType type, const char* what) {
    prepare();
    const int i = data_ ? data_->findParameter(name) : -1;
    // An index of 0 or more implies data_ is set, so the type lookup is reached only with data.
    // The type must match exactly: setBool on a trigger is refused and logged.
    if (i < 0 || data_->parameters()[static_cast<size_t>(i)].type != type) {
        world().log().error("Animator on '" + object().path() + "': " + what + ": no " +
                            std::string(typeName(type)) + " parameter '" + std::string(name) + "'" +
                            (data_ ? " in " + data_->assetPath() : " (no data)"));
        return nullptr;
    }
    return &params_[static_cast<size_t>(i)];
}

// The const counterpart of param: it cannot call prepare, so it has to cope with params_ still
// belonging to earlier data.
const Animator::ParamValue* Animator::peek(std::string_view name, ParamType type) const {
    const int i = data_ ? data_->findParameter(name) : -1;
    if (i < 0 || data_->parameters()[static_cast<size_t>(i)].type != type) {
        world().log().error("Animator on '" + object().path() + "': no " +
                            std::string(typeName(type)) + " parameter '" + std::string(name) +
                            "' to read");
        return nullptr;
    }
    // Not prepared yet: the value is still the default.
    if (prepared_ != data_.get()) return &data_->parameters()[static_cast<size_t>(i)].initial;
    return &params_[static_cast<size_t>(i)];
}

void Animator::setInteger(std::string_view name, int value) {
    if (ParamValue* p = param(name, ParamType::Int, "setInteger")) p->i = value;
}

int Animator::getInteger(std::string_view name) const {
    const ParamValue* p = peek(name, ParamType::Int);
    // A failed lookup reads as 0, which a caller cannot tell from a stored 0 except by the log.
    return p ? p->i : 0;
}

void Animator::setBool(std::string_view name, bool value) {
    if (ParamValue* p = param(name, ParamType::Bool, "setBool")) p->i = value ? 1 : 0;
}

bool Animator::getBool(std::string_view name) const {
    const ParamValue* p = peek(name, ParamType::Bool);
    return p && p->i != 0;
}

void Animator::setFloat(std::string_view name, float value) {
    if (ParamValue* p = param(name, ParamType::Float, "setFloat")) p->f = value;
}

float Animator::getFloat(std::string_view name) const {
    const ParamValue* p = peek(name, ParamType::Float);
    return p ? p->f : 0;
}

void Animator::setTrigger(std::string_view name) {
    // Stays set across frames until a transition that tests it fires, resetTrigger clears it or
    // the parameters are reset.
    if (ParamValue* p = param(name, ParamType::Trigger, "setTrigger")) p->i = 1;
}

void Animator::resetTrigger(std::string_view name) {
    if (ParamValue* p = param(name, ParamType::Trigger, "resetTrigger")) p->i = 0;
}

bool Animator::getTrigger(std::string_view name) const {
    const ParamValue* p = peek(name, ParamType::Trigger);
    return p && p->i != 0;
}

// ---------------------------------------------------------------------------------- playing

bool Animator::conditionsHold(const AnimationData::Transition& t) const {
    // The tolerance covers rounding: a step aimed at exit time 0.75 may land a hair below it and
    // must still count as arrived.
    if (t.exitTime >= 0 && normalized() < t.exitTime - kExitEpsilon) return false;
    using C = AnimationData::Compare;
    for (const auto& c : t.conditions) {
        const ParamValue& v = params_[static_cast<size_t>(c.param)];
        const bool isFloat =
            data_->parameters()[static_cast<size_t>(c.param)].type == ParamType::Float;
        bool holds = false;
        switch (c.compare) {
            case C::Set:
                holds = v.i != 0;
                break;
            case C::Equals:
                holds = v.i == c.value.i;
                break;
            case C::NotEquals:
                holds = v.i != c.value.i;
                break;
            case C::Greater:
                holds = isFloat ? v.f > c.value.f : v.i > c.value.i;
                break;
            case C::Less:
                holds = isFloat ? v.f < c.value.f : v.i < c.value.i;
                break;
        }
        if (!holds) return false;
    }
    return true;
}

void Animator::enter(const AnimationData::Transition& t) {
    // Clears only the triggers this transition tests; others stay set for later transitions. Tests
    // on bools and numbers consume nothing.
    for (const auto& c : t.conditions)
        if (c.compare == AnimationData::Compare::Set) params_[static_cast<size_t>(c.param)].i = 0;
    state_ = t.target;
    loops_ = 0;
    clipTime_ = 0;
}

bool Animator::tryTransition() {
    const auto& state = data_->states()[static_cast<size_t>(state_)];
    // The target test applies to the any-state list alone, so a state's own transition may lead
    // back to itself and restart it.
    if (state.interruptible)
        for (const auto& t : data_->anyState())
            if (t.target != state_ && conditionsHold(t)) {
                enter(t);
                return true;
            }
    for (const auto& t : state.transitions)
        if (conditionsHold(t)) {
            enter(t);
            return true;
        }
    return false;
}

// Asked after each event, since a handler can change all three. The epoch catches a restart, the
// speed a pause, and the last test an object switched off.
bool Animator::stillRunning(uint32_t epoch) const {
    return epoch_ == epoch && speed_ > 0 && isActiveAndEnabled();
}

// Spends the frame's time in passes. Each pass takes at most one transition, then plays up to the
// next exit time or the end of the budget, so one frame can cross several states.
void Animator::advance(float scaledDt) {
    if (!data_ || speed_ <= 0 || scaledDt <= 0) return;
    prepare();
    if (!bindingsResolved_) resolveBindings();
    // An event may replace the data; keep this one alive until the frame's advance ends.
    const std::shared_ptr<const AnimationData> hold = data_;
    // Read after prepare, so that any later difference comes from an event handler during this
    // advance.
    const uint32_t epoch = epoch_;
    // Counted in animator time, before the state's own speed: a 0.1 s frame at speed 2 gives 0.2.
    double budget = static_cast<double>(scaledDt) * speed_;
    int transitions = 0;
    for (int pass = 0; pass < kMaxPasses && budget > 0; ++pass) {
        if (transitions < kMaxTransitionsPerFrame && tryTransition()) ++transitions;
        const auto& state = hold->states()[static_cast<size_t>(state_)];
        const auto& clip = hold->clips()[static_cast<size_t>(state.clip)];
        // A state at speed 0 or below holds its pose, and the division by state.speed further down
        // needs a positive value. The pose is still sampled after the loop.
        if (state.speed <= 0) break;
        // Stop at the next exit time ahead, so its transition fires at that moment and the
        // rest of the frame plays in the next state.
        double step = budget;
        const double now = normalized();
        // With a 2 s clip at state speed 2, now at 0.5 and an exit time of 0.75, the step is 0.25
        // * 2 / 2 = 0.25 of budget, which moves the clip by 0.5 s. Exit times already reached are
        // left out, or the step would be zero or negative.
        for (const auto& t : state.transitions)
            if (t.exitTime >= 0 && t.exitTime - kExitEpsilon > now)
                step = std::min(step, (t.exitTime - now) * clip.length / state.speed);
        if (!playClip(clip, step * state.speed, epoch)) {
            // Stopped by an event: a disabled or restarted animator keeps its reset state.
            if (epoch_ == epoch && isActiveAndEnabled()) sample();
            return;
        }
        budget -= step;
    }
    sample();
}

// Takes delta in clip seconds, with the state's speed already applied. Returns false when an event
// stopped playback; clipTime_ must then be left as the handler or fireEvents set it.
bool Animator::playClip(const AnimationData::Clip& clip, double delta, uint32_t epoch) {
    const double length = clip.length;
    if (!clip.loop) {
        // A finished clip rests at its length. Returning here keeps the events at its end from
        // firing again every frame.
        if (clipTime_ >= length) return true;
        double to = clipTime_ + delta;
        // With length 1, a target of 0.99999995 is taken as 1, so events placed exactly at the end
        // fire now.
        const bool atEnd = to >= length - kEndEpsilon;
        if (atEnd) to = length;
        if (!fireEvents(clip, clipTime_, to, atEnd, epoch)) return false;
        clipTime_ = to;
        return true;
    }
    double remaining = delta;
    int wraps = 0;
    // For length 1, starting at 0.75 with delta 2.5: 0.25 finishes the first loop, two whole loops
    // follow, and 0.25 is left. loops_ grows by 3 and clipTime_ ends at 0.25.
    while (remaining > 0) {
        const double toEnd = length - clipTime_;
        if (remaining < toEnd - kEndEpsilon) {
            // Firing moves clipTime_ to each event's time, so the target is taken first.
            const double to = clipTime_ + remaining;
            if (!fireEvents(clip, clipTime_, to, false, epoch)) return false;
            clipTime_ = to;
            return true;
        }
        // The end of this loop (events at the clip's length included), then the next loop.
        if (!fireEvents(clip, clipTime_, length, true, epoch)) return false;
        remaining -= toEnd;
        clipTime_ = 0;
        ++loops_;
        // Bounds the work of a huge delta on a short clip. With length 1 and 10.4 remaining, 10
        // loops are added to loops_ without their events and 0.4 is played normally.
        if (++wraps >= kMaxWrapsPerFrame && remaining > length) {
            const double skipped = std::floor(remaining / length);
            loops_ += static_cast<int>(skipped);
            remaining -= skipped * length;
        }
    }
    return true;
}

// Covers from up to but not including to, so neighbouring steps do not both fire an event on their
// border: one at 0.5 is left out of 0.25 to 0.5 and fires in 0.5 to 0.75. At a clip's end
// inclusiveEnd takes in the border, as no later step would start there.
bool Animator::fireEvents(const AnimationData::Clip& clip, double from, double to,
                          bool inclusiveEnd, uint32_t epoch) {
    const auto& events = clip.events;
    auto it = std::lower_bound(events.begin(), events.end(), from,
                               [](const auto& e, double t) { return e.time < t; });
    for (size_t i = static_cast<size_t>(it - events.begin()); i < events.size(); ++i) {
        const double t = events[i].time;
        if (inclusiveEnd ? t > to : t >= to) break;
        // Handlers that ask for normalizedTime see the moment of the event, not the start of the
        // step.
        clipTime_ = t;
        fire(events[i]);
        // Checked before the next event, so none fires once a handler has disabled the animator,
        // replaced its data or set its speed to 0.
        if (!stillRunning(epoch)) return false;
    }
    return true;
}

void Animator::fire(const AnimationData::ClipEvent& event) {
    bool reached = false;
    SceneObject& receiver = eventReceiver ? *eventReceiver : object();
    // Indexing: a handler may add components to the object.
    const auto& components = receiver.components();
    for (size_t i = 0; i < components.size(); ++i) {
        Component& c = *components[i];
        // An earlier handler of this same event may have destroyed a component that is still in
        // the list.
        if (c.destroyed() || !c.type().findOperation(event.op)) continue;
        reached = true;
        c.call(event.op, event.arg);
    }
    if (!reached)
        world().log().error("Animator on '" + object().path() + "': no component of '" +
                            receiver.path() + "' has '" + event.op + "' for an event of " +
                            data_->assetPath());
    // Runs after the components and even when none had the operation, so a listener also hears
    // events that only it handles.
    if (eventFired) eventFired(event);
}

// Needs a valid state_ and resolved bindings, which advance sees to before calling it.
void Animator::sample() {
    const auto& state = data_->states()[static_cast<size_t>(state_)];
    const auto& clip = data_->clips()[static_cast<size_t>(state.clip)];
    const float t = static_cast<float>(clipTime_);
    for (const auto& track : clip.tracks) {
        const Binding& b = bindings_[static_cast<size_t>(track.path)];
        // A child that was missing or has since been destroyed is skipped, and the other tracks
        // still play.
        if (!b.transform || !*b.alive) continue;
        Transform& x = *b.transform;
        // The key type picks the overload, so rotations are interpolated along the arc and the
        // other channels linearly.
        auto at = [t](const auto& keys, bool step) {
            return step ? AnimationData::sampleStep(keys, t) : AnimationData::sample(keys, t);
        };
        // Sets all three parts in one call; a channel without keys passes the current value back,
        // leaving what other code wrote there.
        x.setLocal(
            track.position.empty() ? x.localPosition() : at(track.position, track.positionStep),
            track.rotation.empty() ? x.localRotation() : at(track.rotation, track.rotationStep),
            track.scale.empty() ? x.localScale() : at(track.scale, track.scaleStep));
    }
}

// ---------------------------------------------------------------------------------- validation

void Animator::check(ReadContext& ctx) {
    if (!data_) return;
    const AnimationData& d = *data_;
    // One message per operation name, however many events use it.
    std::vector<std::string_view> reported;
    for (const auto& clip : d.clips())
        for (const auto& event : clip.events) {
            // Only operations with a problem are listed here. One that fits is checked again for
            // each event, because another event may give it a different argument.
            if (std::find(reported.begin(), reported.end(), event.op) != reported.end()) continue;
            const Operation* found = nullptr;
            bool fits = false;
            for (const auto& c : (eventReceiver ? *eventReceiver : object()).components())
                if (const Operation* op = c->type().findOperation(event.op)) {
                    found = op;
                    // One component that accepts the argument is enough. If none does, the message
                    // names the argument kind of the last component that has the operation.
                    fits = fits || argumentFits(*op, event.arg);
                }
            char time[32];
            std::snprintf(time, sizeof time, "%g", static_cast<double>(event.time));
            const std::string where = "animation event '" + event.op + "' at " + time +
                                      " s of clip '" + clip.name + "' in " + d.assetPath();
            if (!found && !eventReceiver && ctx.readingTemplate()) {
                // The placing file may name a receiver; the placed copy is checked then.
                reported.push_back(event.op);
            } else if (!found) {
                ctx.error("data: " + where + ": no component of this object has that operation");
                reported.push_back(event.op);
            } else if (!fits) {
                ctx.error("data: " + where + ": the operation takes " + argKindName(found->arg) +
                          ", which the event does not give");
                reported.push_back(event.op);
            }
        }
    // Tests the same paths that resolveBindings looks up, but reports a missing child as an error
    // on reading instead of a warning at play time.
    for (const auto& path : d.paths())
        if (!object().findChild(path))
            ctx.error("data: " + d.assetPath() + " names child '" + path +
                      "', which this object does not have");
}

}  // namespace engine
