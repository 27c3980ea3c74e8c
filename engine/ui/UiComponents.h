#pragma once

namespace engine {

class Registry;

/// Registers the UI's component types: RectTransform, Canvas, Graphic, Image, Text, UiControl,
/// Button, Toggle, HorizontalLayoutGroup, ScrollView, Joystick, LookArea. Safe to call again.
void registerUiComponents(Registry& registry);

}  // namespace engine
