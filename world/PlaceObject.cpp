/*
 * Reacts to an enemy's entry with a delayed call that switches two lists of objects directly and
 * two lists of tags through the first child of the object found.
 */
#include "world/PlaceObject.h"

#include "core/Constant.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"

void PlaceObject::onTriggerEnter(engine::Collider& other) {
    // The call goes by name, so the string has to stay equal to the op name given in describe.
    if (other.object().compareTag(Constant::TAG::ENEMY)) invoke("EnableThings", delay);
}

namespace {
// Only child 0 is switched; the tagged object keeps its own state. A tag that finds nothing, or an
// object without children, is skipped.
void setFirstChild(engine::World& world, const std::string& tag, bool active) {
    engine::SceneObject* tagged = world.findWithTag(tag);
    if (tagged && tagged->childCount() > 0) tagged->child(0).setActive(active);
}
}  // namespace

void PlaceObject::EnableThings() {
    for (engine::SceneObject* o : ObjectToEnable)
        if (o) o->setActive(true);
    // Runs after the enabling loop, so an object in both lists ends up off.
    for (engine::SceneObject* o : ObjectToDisable)
        if (o) o->setActive(false);
    for (const std::string& tag : TagToDisable)
        setFirstChild(world(), tag, false);
    // For tags the order is the other way round: one in both lists ends with its child on.
    for (const std::string& tag : TagToEnable)
        setFirstChild(world(), tag, true);
}

void PlaceObject::describe(engine::Description<PlaceObject>& d) {
    d.field("ObjectToEnable", &PlaceObject::ObjectToEnable)
        .field("ObjectToDisable", &PlaceObject::ObjectToDisable)
        .field("TagToDisable", &PlaceObject::TagToDisable)
        .field("TagToEnable", &PlaceObject::TagToEnable)
        .field("delay", &PlaceObject::delay)
        .op("EnableThings", &PlaceObject::EnableThings);
}
