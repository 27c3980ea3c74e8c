/*
 * Enters the UI's component types into the registry passed in, each under a string equal to its
 * class name. The one free function keeps no state and does nothing beyond these calls, so the
 * registry holds the whole result. The list is kept by hand: a new UI component type needs its own
 * line.
 */
#include "engine/ui/UiComponents.h"

#include "engine/data/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/LookArea.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiControl.h"

namespace engine {

void registerUiComponents(Registry& registry) {
    registry.add<RectTransform>("RectTransform");
    registry.add<Canvas>("Canvas");
    registry.add<Graphic>("Graphic");
    registry.add<Image>("Image");
    registry.add<Text>("Text");
    registry.add<UiControl>("UiControl");
    registry.add<Button>("Button");
    registry.add<Toggle>("Toggle");
    registry.add<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    registry.add<ScrollView>("ScrollView");
    registry.add<Slider>("Slider");
    registry.add<Joystick>("Joystick");
    registry.add<LookArea>("LookArea");
}

}  // namespace engine
