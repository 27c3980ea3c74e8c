/*
 * A routine started once measures the distance to the neighbour at a fixed interval and sets the
 * volume and pitch of one audio source from it.
 */
#include "app/HeartBeatEffect.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

void HeartBeatEffect::start() {
    startRoutine(ManagerHeartBeat(), "ManagerHeartBeat");
}

engine::Routine HeartBeatEffect::ManagerHeartBeat() {
    while (!isDeactive) {
        apply();
        co_await wait(kInterval);
    }
}

void HeartBeatEffect::apply() {
    if (!Neighbour || !fastHeartBeat) return;
    distance_ = glm::distance(Neighbour->transform().position(), transform().position());
    const float f = distanceForFastHeartBeat;
    if (distance_ > f) {
        fastHeartBeat->setPitch(1);
        fastHeartBeat->setVolume(kFarVolume);
    } else if (distance_ > kLoudWithin) {
        // Between 15 and the outer distance only the volume changes; the pitch stays.
        fastHeartBeat->setVolume(kNearVolume);
    } else {
        // With f = 20 the volume is 0.25 at 15 units and 0.5 at 10. The guard avoids dividing by
        // zero when f and the distance are both 0.
        fastHeartBeat->setVolume(f > 0 ? (f - distance_) / f : 1);
        // At 5 units the pitch is 1 + 5/20 = 1.25. From 10 to 15 units it keeps its last value.
        if (distance_ < kFastWithin) fastHeartBeat->setPitch(1 + (kFastWithin - distance_) / 20);
    }
}

void HeartBeatEffect::describe(engine::Description<HeartBeatEffect>& d) {
    d.field("Neighbour", &HeartBeatEffect::Neighbour)
        .field("fastHeartBeat", &HeartBeatEffect::fastHeartBeat)
        .field("distanceForFastHeartBeat", &HeartBeatEffect::distanceForFastHeartBeat)
        .field("isDeactive", &HeartBeatEffect::isDeactive);
}
