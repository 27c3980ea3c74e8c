/*
 * Finds the element's rectangle on the graphic's own object at each call, and describes the fields
 * derived graphics share.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return object().getComponent<RectTransform>();
}

void Graphic::describe(Description<Graphic>& d) {
    d.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace engine
