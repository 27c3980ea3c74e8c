#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/WorldSystem.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenKey.h"
#include "engine/tween/TweenOptions.h"
#include "engine/tween/TweenValue.h"

namespace engine {

class SceneObject;
class Tween;

/// Runs every tween of a world in step 5 of the frame (after update and the routines, before
/// lateUpdate), in scaled time unless a tween asks for unscaled time. Tweens are started and
/// steered through Tween; this class owns them. Records live in a pool reused across frames,
/// so a running level allocates nothing here (a property tween's setter is the one indirect
/// call a frame). A tween ends, without its callback, when its target is destroyed; it never
/// touches the target after that. Main thread only.
class TweenSystem : public WorldSystem {
public:
    explicit TweenSystem(World& world) : WorldSystem(world) {}
    /// Advances each tween and writes its value. Tweens started during this call (from a
    /// completion callback) first advance next frame.
    void advance(float scaledDt) override;

    /// Ends the tween of `key`, the tweens whose key targets `target`, or every tween of an
    /// object and of its components. With `complete` each one first jumps to its end value and
    /// calls its completion callback; otherwise it stops where it is, silently. Returns how
    /// many ended.
    int kill(const TweenKey& key, bool complete = false);
    int killTarget(const void* target, bool complete = false);
    int killObject(const SceneObject& object, bool complete = false);

    /// Tweens running or waiting out their delay.
    int activeCount() const { return active_; }
    bool isTweening(const TweenKey& key) const;

private:
    friend class Tween;

    enum class Kind : uint8_t {
        Position,
        PositionAxis,
        Rotation,
        EulerAxis,
        Scale,
        ShakePosition,
        ShakeRotation,
        Field,
        Property,
    };

    struct Entry {
        uint32_t generation = 0;
        bool live = false;
        // The start value has been read: the delay is over.
        bool started = false;
        bool forward = true;
        bool unscaled = false;
        Kind kind = Kind::Position;
        TweenValueType type = TweenValueType::Vec3;
        Ease ease = Ease::OutExpo;
        LoopType loopType = LoopType::Restart;
        TweenSpace space = TweenSpace::World;
        TweenAxis axis = TweenAxis::X;
        int loops = 1;
        int64_t loopsDone = 0;
        float duration = 0;
        float delay = 0;
        // Seconds into the current loop (before the start: seconds waited).
        double elapsed = 0;
        // A tween started during advance() sits out the rest of that frame.
        uint64_t skipFrame = ~uint64_t{0};
        TweenKey key;
        SceneObject* object = nullptr;
        std::shared_ptr<bool> alive;
        // Packed values (see TweenValue); a shake keeps its strength in `to`.
        Vec4 from{0};
        Vec4 to{0};
        float vibrato = 10;
        float randomness = 90;
        uint32_t seed = 0;
        void* field = nullptr;
        std::function<Vec4()> get;
        std::function<void(const Vec4&)> set;
        std::function<void()> onComplete;
    };

    /// A fresh record for a new tween, after ending (silently) any tween of the same key.
    uint32_t open(SceneObject& object, const std::shared_ptr<bool>& alive, const TweenKey& key,
                  Kind kind, TweenValueType type, float duration);
    Entry* find(uint32_t index, uint32_t generation) const;
    template <class Match>
    int killWhere(const Match& match, bool complete);
    // Ends the record at `index`: optionally writes the end value and calls the callback.
    void finish(uint32_t index, bool complete);
    void release(Entry& e, uint32_t index);
    void capture(Entry& e);
    // Writes the value at progress `p` of the way from start to end (before easing).
    void write(Entry& e, float p);
    Vec4 mix(const Entry& e, float k) const;
    Vec3 shakeOffset(const Entry& e, float p) const;
    Vec3 shakePoint(const Entry& e, int i, int segments) const;

    std::vector<std::unique_ptr<Entry>> entries_;
    std::vector<uint32_t> free_;
    int active_ = 0;
    uint32_t nextSeed_ = 0x9e3779b9u;
    uint64_t frame_ = 0;
    bool advancing_ = false;
};

}  // namespace engine
