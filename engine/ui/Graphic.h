#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Description.h"

namespace engine {

class RectTransform;

/// Something drawn in a UI element's rectangle (an image, a text). A graphic that is a
/// raycast target is what the pointer hits: the control it belongs to is found from its object
/// upwards, and a target with no control above it still blocks the pointer from the world.
class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    void setColor(Color c) { color = c; }
    /// The element's rectangle, or null when the object has none (then it is never hit).
    RectTransform* rectTransform() const;

    static void describe(Description<Graphic>& d);
};

}  // namespace engine
