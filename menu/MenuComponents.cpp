/*
 * Registers the menu's component types with the engine's registry, each under a string name.
 */
#include "menu/MenuComponents.h"

#include "engine/data/Registry.h"
#include "menu/ButtonAction.h"
#include "menu/ButtonLocStateManagement.h"
#include "menu/DisableScrollRect.h"
#include "menu/DontDestroyScript.h"
#include "menu/DragScrollRect.h"
#include "menu/EnableScrollers.h"
#include "menu/EpisodeManager.h"
#include "menu/Gdpr.h"
#include "menu/MainMenu.h"
#include "menu/Paging.h"
#include "menu/Splash.h"

void registerMenuComponents(engine::Registry& registry) {
    // Each string is spelled exactly like its class. A new component in this folder needs its
    // include above and its own add call here, and renaming a string changes the name the registry
    // holds for that type.
    registry.add<Splash>("Splash");
    registry.add<MainMenu>("MainMenu");
    registry.add<EpisodeManager>("EpisodeManager");
    registry.add<ButtonLocStateManagement>("ButtonLocStateManagement");
    registry.add<Paging>("Paging");
    registry.add<DragScrollRect>("DragScrollRect");
    registry.add<ButtonAction>("ButtonAction");
    registry.add<DisableScrollRect>("DisableScrollRect");
    registry.add<EnableScrollers>("EnableScrollers");
    registry.add<Gdpr>("Gdpr");
    registry.add<DontDestroyScript>("DontDestroyScript");
}
