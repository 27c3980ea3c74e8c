#pragma once
#include "engine/core/Component.h"
#include "engine/data/Description.h"

/// Makes the outline of its object's mesh renderer breathe: the material's "_Outline" width
/// rises from 0 to `limit` and falls back, once every 2 * limit / speed seconds of scaled time.
/// It writes the renderer's own material instance, so the shared material stays as it is.
class ChangeOutlineScript : public engine::Component {
public:
    static constexpr const char* kOutlineProperty = "_Outline";

    bool shouldAnimate = false;
    /// The running phase, in outline width units.
    float magnitude = 0;
    /// Phase units per second.
    float speed = 0;
    /// The widest the outline gets.
    float limit = 0.1f;

    void update() override;

    /// `t` folded back and forth into [0, limit].
    static float pingPong(float t, float limit);

    static void describe(engine::Description<ChangeOutlineScript>& d);
};
