#include "world/WorldComponents.h"

#include "engine/data/Registry.h"
#include "world/CollectAbleObjects.h"
#include "world/EnableThings.h"
#include "world/Interactable.h"
#include "world/OwlCollection.h"
#include "world/PlaceObject.h"
#include "world/ToolCollection.h"
#include "world/ToolCollectionTutorial.h"
#include "world/ToolPlacer.h"
#include "world/ToolPlacerTutorial.h"
#include "world/TutorialZone.h"

void registerWorldComponents(engine::Registry& registry) {
    registry.add<Interactable>("Interactable");
    registry.add<ToolCollection>("ToolCollection");
    registry.add<OwlCollection>("OwlCollection");
    registry.add<ToolCollectionTutorial>("ToolCollectionTutorial");
    registry.add<ToolPlacer>("ToolPlacer");
    registry.add<ToolPlacerTutorial>("ToolPlacerTutorial");
    registry.add<PlaceObject>("PlaceObject");
    registry.add<EnableThings>("EnableThings");
    registry.add<CollectAbleObjects>("CollectAbleObjects");
    registry.add<TutorialZone>("TutorialZone");
}
