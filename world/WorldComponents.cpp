#include "world/WorldComponents.h"

#include "engine/data/Registry.h"
#include "world/AutoDoorOpen.h"
#include "world/DoorManual.h"
#include "world/LockerDoor.h"
#include "world/OpenChest.h"
#include "world/OpenDoor.h"
#include "world/OpenDoorBasement.h"
#include "world/OpenDoorByKey.h"
#include "world/UnlockDoor.h"
#include "world/unlockDoor4.h"

void registerWorldComponents(engine::Registry& registry) {
    registry.add<DoorManual>("DoorManual");
    registry.add<OpenDoorByKey>("OpenDoorByKey");
    registry.add<OpenDoor>("OpenDoor");
    registry.add<UnlockDoor>("UnlockDoor");
    registry.add<unlockDoor4>("unlockDoor4");
    registry.add<OpenDoorBasement>("OpenDoorBasement");
    registry.add<LockerDoor>("LockerDoor");
    registry.add<OpenChest>("OpenChest");
    registry.add<AutoDoorOpen>("AutoDoorOpen");
}
