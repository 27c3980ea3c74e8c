#include "app/FootprintsDisable.h"

#include "engine/core/SceneObject.h"

void FootprintsDisable::update() {
    // The goal's own switch: a goal waiting under a parent that is still off (a target that
    // comes on later) is not gone.
    if (!relatedObject || relatedObject->activeSelf()) return;
    if (nextFootprints) nextFootprints->setActive(true);
    object().setActive(false);
}

void FootprintsDisable::describe(engine::Description<FootprintsDisable>& d) {
    d.field("relatedObject", &FootprintsDisable::relatedObject)
        .field("nextFootprints", &FootprintsDisable::nextFootprints);
}
