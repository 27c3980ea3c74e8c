/*
 * Reports an object's switching on or off as a design event, with OnActive choosing which of the
 * two sends it.
 */
#include "app/LogEvent.h"

#include "core/Constant.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

void LogEvent::onEnable() {
    if (OnActive) Constant::LogDesignEvent(world(), eventName());
}

void LogEvent::onDisable() {
    if (OnActive || world().tearingDown()) return;
    // A destroyed ancestor takes this object along, so the walk covers the object and its parents
    // up to the root.
    for (const engine::SceneObject* o = &object(); o; o = o->parent())
        if (o->destroyQueued()) return;
    Constant::LogDesignEvent(world(), eventName());
}

std::string LogEvent::eventName() const {
    // Level 3, ObjectId 5 and the message "Used" give "Level3:Tool5:Used".
    return "Level" + std::to_string(Constant::CurrLevel) + ":Tool" + std::to_string(ObjectId) +
           ":" + EventMsg;
}

void LogEvent::describe(engine::Description<LogEvent>& d) {
    d.field("OnActive", &LogEvent::OnActive)
        .field("ObjectId", &LogEvent::ObjectId)
        .field("EventMsg", &LogEvent::EventMsg);
}
