#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationData.h"
#include "engine/core/Component.h"
#include "engine/data/Description.h"

namespace engine {

class ReadContext;

/// Plays AnimationData on its object: holds the parameter values, picks states through the
/// data's transitions, writes the current clip's keys onto child transforms and fires the clip's
/// events on the components of the event receiver (`eventReceiver`, its own object when unset:
/// a body under an agent-steered root hands its events to the root's components). AnimationSystem
/// advances it in step 5 of the frame (after update, before lateUpdate), in scaled time times
/// `speed`.
///
/// Enabling it, or activating its object, restarts it from the entry state at clip time 0;
/// parameter values are kept. Nothing advances while it is disabled, its speed is 0 or the time
/// scale is 0.
class Animator : public Component {
public:
    static void describe(Description<Animator>& d);

    /// The object whose components receive the clip's events; null means this object.
    SceneObject* eventReceiver = nullptr;
    /// Told of each clip event once the receiver's components have handled it: for a tool that
    /// reports what a clip did (a bot run's timeline). Not saved or loaded.
    std::function<void(const AnimationData::ClipEvent&)> eventFired;

    const std::shared_ptr<const AnimationData>& data() const { return data_; }
    /// New data: parameters take its defaults, child paths are resolved again and the animator
    /// restarts from the entry state.
    void setData(std::shared_ptr<const AnimationData> data);
    float speed() const { return speed_; }
    /// Negative speeds count as 0.
    void setSpeed(float speed) { speed_ = speed < 0 ? 0 : speed; }

    /// Parameters by name. An unknown name, or a parameter of another type, logs an error and
    /// changes nothing; getters then return 0 or false. Values set before the first frame (in
    /// awake or start of another component) are kept.
    void setInteger(std::string_view name, int value);
    int getInteger(std::string_view name) const;
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;
    /// A trigger stays set until a transition that tests it fires (consuming it) or it is reset.
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    bool getTrigger(std::string_view name) const;

    /// Name of the current state; empty without data.
    const std::string& stateName() const;
    bool isInState(std::string_view name) const { return stateName() == name; }
    /// Time in the current state in clip lengths: 0.5 is half way through the first pass, 2.25
    /// a quarter into the third loop. A clip that does not loop stops at 1.
    float normalizedTime() const;
    /// Seconds into the current clip (within the current loop). During an event's call it is
    /// that event's time.
    float clipTime() const { return static_cast<float>(clipTime_); }

    /// The child object of a bone named in the data ("Head"), or null. Animation writes its pose
    /// in step 5; a component that sets it in lateUpdate overrides the pose for that frame.
    SceneObject* bone(std::string_view name);

    void onEnable() override;
    void onDisable() override;

private:
    friend class AnimationSystem;
    using ParamValue = AnimationData::ParamValue;
    using ParamType = AnimationData::ParamType;

    struct Binding {
        Transform* transform = nullptr;
        std::shared_ptr<bool> alive;
    };

    /// Called by AnimationSystem once per frame with the frame's scaled time.
    void advance(float scaledDt);
    /// Load-time check: every event names an operation some component of the object has, with
    /// an argument it can take, and every child path exists.
    void check(ReadContext& ctx);

    double normalized() const;
    void prepare();
    void reset();
    void restart();
    void resolveBindings();
    ParamValue* param(std::string_view name, ParamType type, const char* what);
    const ParamValue* peek(std::string_view name, ParamType type) const;
    bool conditionsHold(const AnimationData::Transition& t) const;
    bool tryTransition();
    void enter(const AnimationData::Transition& t);
    /// Moves `delta` clip seconds on, firing the events passed; false when an event stopped it.
    bool playClip(const AnimationData::Clip& clip, double delta, uint32_t epoch);
    bool fireEvents(const AnimationData::Clip& clip, double from, double to, bool inclusiveEnd,
                    uint32_t epoch);
    void fire(const AnimationData::ClipEvent& event);
    bool stillRunning(uint32_t epoch) const;
    void sample();

    // Configured.
    std::shared_ptr<const AnimationData> data_;
    float speed_ = 1;

    // Runtime state, rebuilt when the data changes.
    const AnimationData* prepared_ = nullptr;
    std::vector<ParamValue> params_;
    std::vector<Binding> bindings_;
    bool bindingsResolved_ = false;
    int state_ = -1;
    int loops_ = 0;
    double clipTime_ = 0;
    /// Bumped on enable, disable and new data, so an event that causes one of those ends the
    /// frame's advance.
    uint32_t epoch_ = 0;
    int32_t slot_ = -1;
};

}  // namespace engine
