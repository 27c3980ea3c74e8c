#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Description.h"

namespace engine {

/// The root of a UI tree. Its children are laid out in reference units: the reference
/// resolution (1280 x 720 by default) is scaled to the screen by `match`, a blend between
/// matching the width (0) and matching the height (1, the default), done in log space so that
/// halfway between a screen twice as wide and one twice as tall is scale 1. With match-height
/// the canvas is always 720 units tall and as wide as the screen's aspect makes it.
///
/// Canvases draw and take the pointer in `sortOrder` (higher on top), then in the order they
/// were enabled. A canvas below another canvas is part of the outer one's tree.
class Canvas : public Component {
public:
    Vec2 referenceResolution{1280, 720};
    float match = 1;
    int sortOrder = 0;

    /// Screen pixels per canvas unit.
    float scaleFactor() const;
    /// The canvas size in canvas units.
    Vec2 size() const;

    void onEnable() override;
    void onDisable() override;
    static void describe(Description<Canvas>& d);
};

}  // namespace engine
