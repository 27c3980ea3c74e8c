/*
 * Swaps a prop in the world for the copy in the neighbour's hand at the moment his hand touches
 * it.
 */
#include "ai/EnableObjectOnNeighbor.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"

void EnableObjectOnNeighbor::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag("EnemyHand")) return;
    // The child count is tested first because child(0) needs at least one child; with none, the
    // prop still vanishes below.
    if (engine::SceneObject* held = world().findWithTag(Tag, true); held && held->childCount() > 0)
        held->child(0).setActive(true);
    // Without a parent this falls back to the prop's own object, even when DisableParent is set.
    engine::SceneObject* gone = DisableParent && object().parent() ? object().parent() : &object();
    gone->setActive(false);
    if (DisableObject) DisableObject->setActive(false);
}

void EnableObjectOnNeighbor::describe(engine::Description<EnableObjectOnNeighbor>& d) {
    d.field("Tag", &EnableObjectOnNeighbor::Tag)
        .field("DisableParent", &EnableObjectOnNeighbor::DisableParent)
        .field("DisableObject", &EnableObjectOnNeighbor::DisableObject);
}
