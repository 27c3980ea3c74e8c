#include "world/WorldComponents.h"

#include "engine/data/Registry.h"
#include "world/AutoDoorOpen.h"
#include "world/CollectAbleObjects.h"
#include "world/DoorManual.h"
#include "world/EnableThings.h"
#include "world/Interactable.h"
#include "world/LockerDoor.h"
#include "world/NeighborAnimationEvents.h"
#include "world/OpenChest.h"
#include "world/OpenDoor.h"
#include "world/OpenDoorBasement.h"
#include "world/OpenDoorByKey.h"
#include "world/OwlCollection.h"
#include "world/PlaceObject.h"
#include "world/ToolCollection.h"
#include "world/ToolCollectionTutorial.h"
#include "world/ToolPlacer.h"
#include "world/ToolPlacerTutorial.h"
#include "world/TutorialZone.h"
#include "world/UnlockDoor.h"
#include "world/unlockDoor4.h"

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
    registry.add<DoorManual>("DoorManual");
    registry.add<OpenDoorByKey>("OpenDoorByKey");
    registry.add<OpenDoor>("OpenDoor");
    registry.add<UnlockDoor>("UnlockDoor");
    registry.add<unlockDoor4>("unlockDoor4");
    registry.add<OpenDoorBasement>("OpenDoorBasement");
    registry.add<LockerDoor>("LockerDoor");
    registry.add<OpenChest>("OpenChest");
    registry.add<AutoDoorOpen>("AutoDoorOpen");
    registry.add<NeighborAnimationEvents>("NeighborAnimationEvents");
}
