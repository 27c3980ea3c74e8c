/*
 * Ties each component class of the house to the name it is registered under, in one function that
 * fills the registry it is given. The includes are needed because each registration names its
 * class as a template argument. A new component needs both its include and its line here.
 */
#include "world/WorldComponents.h"

#include "engine/data/Registry.h"
#include "world/AutoDoorOpen.h"
#include "world/BookShiver.h"
#include "world/ChangeObject.h"
#include "world/ChangeOutlineScript.h"
#include "world/CollectAbleObjects.h"
#include "world/DestroyIt.h"
#include "world/DisableObject.h"
#include "world/DisableTorch.h"
#include "world/DoorManual.h"
#include "world/EnableAnimator.h"
#include "world/EnableCinematicCam.h"
#include "world/EnableObjectAnimator.h"
#include "world/EnableThings.h"
#include "world/EnableTorch.h"
#include "world/Interactable.h"
#include "world/LockerDoor.h"
#include "world/MagicObjectScript.h"
#include "world/NeighborAnimationEvents.h"
#include "world/OpenChest.h"
#include "world/OpenDoor.h"
#include "world/OpenDoorBasement.h"
#include "world/OpenDoorByKey.h"
#include "world/OwlCollection.h"
#include "world/PlaceObject.h"
#include "world/Rotate.h"
#include "world/RunFromghost.h"
#include "world/ScaleAnim.h"
#include "world/StealWallet.h"
#include "world/TestScript.h"
#include "world/ToolCollection.h"
#include "world/ToolCollectionTutorial.h"
#include "world/ToolPlacer.h"
#include "world/ToolPlacerTutorial.h"
#include "world/TutorialZone.h"
#include "world/UnlockDoor.h"
#include "world/WaterOnFire.h"
#include "world/unlockDoor4.h"

// The compiler checks the class in the angle brackets but not the string beside it, so a misspelt
// name still builds. Each string here equals its class name, letter case included.
void registerWorldComponents(engine::Registry& registry) {
    registry.add<Interactable>("Interactable");
    registry.add<ToolCollection>("ToolCollection");
    // Derived classes get entries of their own: registering ToolCollection does not make
    // OwlCollection or the tutorial variant known by name.
    registry.add<OwlCollection>("OwlCollection");
    registry.add<ToolCollectionTutorial>("ToolCollectionTutorial");
    registry.add<ToolPlacer>("ToolPlacer");
    registry.add<ToolPlacerTutorial>("ToolPlacerTutorial");
    registry.add<PlaceObject>("PlaceObject");
    // The component EnableThings is a class of its own, apart from PlaceObject's op of the same
    // name.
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
    registry.add<DestroyIt>("DestroyIt");
    registry.add<DisableTorch>("DisableTorch");
    registry.add<EnableTorch>("EnableTorch");
    // ScaleAnim declares no describe of its own, as its scales and timing are constants in the
    // class; Rotate below takes its figures from described fields.
    registry.add<ScaleAnim>("ScaleAnim");
    registry.add<Rotate>("Rotate");
    registry.add<ChangeOutlineScript>("ChangeOutlineScript");
    registry.add<DisableObject>("DisableObject");
    registry.add<EnableAnimator>("EnableAnimator");
    registry.add<StealWallet>("StealWallet");
    // Has no behaviour, but the entry keeps the name known for objects that carry the marker.
    registry.add<RunFromghost>("RunFromghost");
    registry.add<TestScript>("TestScript");
    registry.add<MagicObjectScript>("MagicObjectScript");
    registry.add<EnableObjectAnimator>("EnableObjectAnimator");
    registry.add<WaterOnFire>("WaterOnFire");
    registry.add<BookShiver>("BookShiver");
    registry.add<ChangeObject>("ChangeObject");
    registry.add<EnableCinematicCam>("EnableCinematicCam");
}
