#include "app/GameComponents.h"

#include "ai/AiComponents.h"
#include "app/AppComponents.h"
#include "core/CoreComponents.h"
#include "engine/anim/AnimComponents.h"
#include "engine/audio/AudioComponents.h"
#include "engine/data/Registry.h"
#include "engine/nav/NavComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"
#include "menu/MenuComponents.h"
#include "player/PlayerComponents.h"
#include "world/WorldComponents.h"

void registerGameComponents(engine::Registry& registry) {
    // The game's scenes, levels and templates use the engine's components too; registering
    // is idempotent, so a frontend that registers some of them again is fine.
    engine::registerPhysicsComponents(registry);
    engine::registerNavComponents(registry);
    engine::registerAnimComponents(registry);
    engine::registerAudioComponents(registry);
    engine::registerRenderComponents(registry);
    engine::registerUiComponents(registry);
    registerCoreComponents(registry);
    registerAiComponents(registry);
    registerPlayerComponents(registry);
    registerAppComponents(registry);
    registerMenuComponents(registry);
    registerWorldComponents(registry);
}
