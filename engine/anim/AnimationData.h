#pragma once
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Value.h"
#include "engine/data/Asset.h"

namespace engine {

class AssetCache;

/// What an animator plays: typed parameters, states selected by transitions on those
/// parameters, clips of keyframed child transforms and timed events, and named bones. Read from
/// JSON (docs/animation-format.md); immutable once loaded and shared by every animator using it,
/// so it holds no per-animator state. Loading touches no world and is safe on any thread.
class AnimationData : public Asset {
public:
    enum class ParamType { Int, Bool, Float, Trigger };

    /// A parameter's value; bools and triggers live in `i` as 0 or 1.
    struct ParamValue {
        int i = 0;
        float f = 0;
    };

    struct Parameter {
        std::string name;
        ParamType type = ParamType::Int;
        ParamValue initial;
    };

    /// Set: the trigger is set (the only test a trigger takes).
    enum class Compare { Equals, NotEquals, Greater, Less, Set };

    struct Condition {
        int param = -1;
        Compare compare = Compare::Set;
        ParamValue value;
    };

    struct Transition {
        int target = -1;
        /// All must hold. Triggers among them are consumed when the transition fires.
        std::vector<Condition> conditions;
        /// Normalised time of the current state from which the transition may fire; < 0 when
        /// it may fire at any time.
        float exitTime = -1;
    };

    struct State {
        std::string name;
        int clip = -1;
        float speed = 1;
        /// False: the any-state list is not tried in this state, only its own transitions, so
        /// a one-shot (an attack) plays out before the parameters pick the next state.
        bool interruptible = true;
        /// Tried in order after the any-state list.
        std::vector<Transition> transitions;
    };

    template <class V>
    struct Key {
        float time = 0;
        V value{};
    };

    /// Keys of one child's local transform; an empty channel leaves that part of the pose alone.
    /// A stepped channel holds each key until the next one (clips taken from models may be).
    struct Track {
        int path = -1;
        std::vector<Key<Vec3>> position;
        std::vector<Key<Quat>> rotation;
        std::vector<Key<Vec3>> scale;
        bool positionStep = false, rotationStep = false, scaleStep = false;
    };

    /// Calls operation `op` with `arg` (none, int, float or string) on the animator's object.
    struct ClipEvent {
        float time = 0;
        std::string op;
        Value arg;
    };

    struct Clip {
        std::string name;
        float length = 1;
        bool loop = false;
        std::vector<Track> tracks;
        /// Sorted by time; events at the same time keep their file order.
        std::vector<ClipEvent> events;
    };

    struct Bone {
        std::string name;
        int path = -1;
    };

    /// Reads a data file; on a bad file returns null and sets `error` to "<file>: <problem>".
    /// Clips taken from model files load those through `cache`; without one they are errors.
    static std::shared_ptr<AnimationData> loadAsset(const std::filesystem::path& file,
                                                    std::string& error);
    static std::shared_ptr<AnimationData> loadAsset(const std::filesystem::path& file,
                                                    std::string& error, AssetCache& cache);
    /// Reads data from JSON text; `source` names it in error messages.
    static std::shared_ptr<AnimationData> parse(std::string_view text, std::string_view source,
                                                std::string& error, AssetCache* cache = nullptr);

    const std::vector<Parameter>& parameters() const { return parameters_; }
    const std::vector<State>& states() const { return states_; }
    const std::vector<Clip>& clips() const { return clips_; }
    /// Tried first, in order, unless the current state is not interruptible; one whose target
    /// is the current state is skipped (so a held parameter does not restart its state).
    const std::vector<Transition>& anyState() const { return anyState_; }
    int entry() const { return entry_; }
    const std::vector<Bone>& bones() const { return bones_; }
    /// Child paths relative to the animator's object ("" is the object itself), each once;
    /// tracks and bones refer to them by index so an animator resolves each path once.
    const std::vector<std::string>& paths() const { return paths_; }

    /// Index, or -1 when there is none of that name.
    int findParameter(std::string_view name) const;
    int findState(std::string_view name) const;
    int findClip(std::string_view name) const;
    int findBone(std::string_view name) const;

    /// Linear interpolation between the keys around `time`; the end keys hold outside them.
    /// Keys must not be empty.
    static Vec3 sample(const std::vector<Key<Vec3>>& keys, float time);
    /// Spherical linear interpolation along the shorter arc.
    static Quat sample(const std::vector<Key<Quat>>& keys, float time);
    /// The value of the last key at or before `time` (the first key before it).
    template <class V>
    static V sampleStep(const std::vector<Key<V>>& keys, float time) {
        auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                     [](float t, const Key<V>& k) { return t < k.time; });
        return next == keys.begin() ? keys.front().value : (next - 1)->value;
    }

private:
    static std::shared_ptr<AnimationData> load(const std::filesystem::path& file,
                                               std::string& error, AssetCache* cache);

    std::vector<Parameter> parameters_;
    std::vector<State> states_;
    std::vector<Clip> clips_;
    std::vector<Transition> anyState_;
    std::vector<Bone> bones_;
    std::vector<std::string> paths_;
    int entry_ = -1;
};

}  // namespace engine
