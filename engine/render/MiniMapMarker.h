#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/data/Description.h"

namespace engine {

/// A point of interest drawn on the mini-map overlay at its object's position, while `active`
/// is set and the component is enabled on an active object.
class MiniMapMarker : public Component {
public:
    static void describe(Description<MiniMapMarker>& d);

    void onEnable() override;
    void onDisable() override;

    /// Drawn on the mini-map; game code clears it to hide the marker.
    bool active = true;
    /// Content path of the marker's picture; empty draws a dot.
    std::string icon;
    Color color = Color::white();
};

}  // namespace engine
