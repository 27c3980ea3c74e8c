/*
 * Ties the component classes of the neighbour's AI to the names they are registered under, so that
 * the engine can find a type from its name. It holds no state and creates no component itself: a
 * single call with the registry adds the types one after another. A new AI component needs both
 * its include and a line here before it can be looked up in the registry.
 */
#include "ai/AiComponents.h"

#include "ai/AlertComponent.h"
#include "ai/AlertIndicator.h"
#include "ai/CheckPlyaer.h"
#include "ai/DetectionSound.h"
#include "ai/DialogueOnWayPoint.h"
#include "ai/EnableObjectOnNeighbor.h"
#include "ai/EnemyAnimationController.h"
#include "ai/ExitCollider.h"
#include "ai/LevelEnd.h"
#include "ai/LookToTarget.h"
#include "ai/MoveFace.h"
#include "ai/NavMeshMovement.h"
#include "ai/NeighborChase.h"
#include "ai/NeighbourController.h"
#include "ai/RatAnimController.h"
#include "ai/RedirectNeighbor.h"
#include "ai/RedirectOn.h"
#include "ai/RedirectRats.h"
#include "ai/RedirectToMe.h"
#include "ai/WayPoint.h"
#include "ai/WayPointMovement.h"
#include "engine/data/Registry.h"

// The enums Enemy_States and Enemy_States_Detection are read by name through their EnumNames
// tables (ai/Enemy_States.h, ai/Enemy_States_Detection.h).
void registerAiComponents(engine::Registry& registry) {
    // The string is passed separately from the type, so renaming a class leaves the registered
    // name as it was until the string is changed too.
    registry.add<WayPoint>("WayPoint");
    registry.add<WayPointMovement>("WayPointMovement");
    registry.add<NavMeshMovement>("NavMeshMovement");
    registry.add<EnemyAnimationController>("EnemyAnimationController");
    registry.add<AlertComponent>("AlertComponent");
    registry.add<AlertIndicator>("AlertIndicator");
    registry.add<NeighbourController>("NeighbourController");
    registry.add<MoveFace>("MoveFace");
    registry.add<LookToTarget>("LookToTarget");
    registry.add<NeighborChase>("NeighborChase");
    registry.add<DetectionSound>("DetectionSound");
    registry.add<LevelEnd>("LevelEnd");
    registry.add<ExitCollider>("ExitCollider");
    // The unusual spelling is shared by the class, its header and this string, and correcting just
    // one of them would make them differ.
    registry.add<CheckPlyaer>("CheckPlyaer");
    registry.add<RedirectNeighbor>("RedirectNeighbor");
    registry.add<RedirectOn>("RedirectOn");
    registry.add<RedirectToMe>("RedirectToMe");
    registry.add<RedirectRats>("RedirectRats");
    registry.add<RatAnimController>("RatAnimController");
    registry.add<EnableObjectOnNeighbor>("EnableObjectOnNeighbor");
    registry.add<DialogueOnWayPoint>("DialogueOnWayPoint");
}
