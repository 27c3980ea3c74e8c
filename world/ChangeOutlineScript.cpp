/*
 * Adds scaled time multiplied by speed to a running phase, folds it with pingPong and sets the
 * result as the outline width.
 */
#include "world/ChangeOutlineScript.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"

float ChangeOutlineScript::pingPong(float t, float limit) {
    if (limit <= 0) return 0;
    // With limit 0.1, t = 0.15 gives r = 0.15 and folds to 0.05.
    float r = std::fmod(t, 2 * limit);
    // fmod keeps the sign of t, so -0.05 is first moved up to 0.15.
    if (r < 0) r += 2 * limit;
    return r > limit ? 2 * limit - r : r;
}

void ChangeOutlineScript::update() {
    if (!shouldAnimate) return;
    magnitude += world().time().deltaTime() * speed;
    if (auto* renderer = object().getComponent<engine::MeshRenderer>())
        renderer->materialInstance().setFloat(kOutlineProperty, pingPong(magnitude, limit));
}

void ChangeOutlineScript::describe(engine::Description<ChangeOutlineScript>& d) {
    d.field("shouldAnimate", &ChangeOutlineScript::shouldAnimate);
    d.field("magnitude", &ChangeOutlineScript::magnitude);
    d.field("speed", &ChangeOutlineScript::speed);
    d.field("limit", &ChangeOutlineScript::limit);
}
