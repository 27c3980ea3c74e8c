/*
 * Swaps two objects when enabled, then lets a delayed DisableCam turn MidCam off after 1.5 s.
 * Nothing here turns MidCam on, so it must already be active to be seen.
 */
#include "world/ChangeObject.h"

#include "engine/core/SceneObject.h"

namespace {
constexpr float kMidCamTime = 1.5f;
}

void ChangeObject::onEnable() {
    if (ObjectToDisable) ObjectToDisable->setActive(false);
    if (ObjectToEnable) ObjectToEnable->setActive(true);
    invoke("DisableCam", kMidCamTime);
}

void ChangeObject::DisableCam() {
    if (MidCam) MidCam->setActive(false);
}

void ChangeObject::describe(engine::Description<ChangeObject>& d) {
    d.field("ObjectToDisable", &ChangeObject::ObjectToDisable)
        .field("ObjectToEnable", &ChangeObject::ObjectToEnable)
        .field("MidCam", &ChangeObject::MidCam)
        .op("DisableCam", &ChangeObject::DisableCam);
}
