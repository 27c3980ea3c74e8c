/*
 * Starts an endless back-and-forth scale tween on enabling, with the peak chosen by the object's
 * name; a full pulse takes 0.8 s.
 */
#include "world/ScaleAnim.h"

#include "engine/tween/Tween.h"

void ScaleAnim::onEnable() {
    const float s = object().name() == "Play" ? kPlayScale : kScale;
    engine::Tween::scale(transform(), {s, s, 1}, kLegSeconds)
        .ease(engine::Ease::InOutSine)
        .loops(-1, engine::LoopType::PingPong);
}
