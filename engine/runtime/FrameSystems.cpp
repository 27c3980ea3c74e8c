/*
 * Builds a new list of the engine's systems on each call. The order of the chained add calls is
 * the frame order, so moving a line changes which systems have already run when another one does.
 */
#include "engine/runtime/FrameSystems.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/AdService.h"
#include "engine/services/AnalyticsService.h"
#include "engine/services/AppServices.h"
#include "engine/services/NotificationService.h"
#include "engine/services/SettingsService.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiSystem.h"

namespace engine {

SystemList frameSystems() {
    SystemList list;
    // The UI reads input first: physics delivers the taps it did not take.
    list.add<UiSystem>()
        .add<AppServices>()
        .add<AdService>()
        .add<NotificationService>()
        .add<AnalyticsService>()
        .add<SettingsService>()
        .add<PhysicsSystem>()
        .add<NavigationSystem>()
        .add<AnimationSystem>()
        .add<TweenSystem>()
        .add<AudioSystem>()
        .add<RenderSystem>()
        .add<SceneManager>();
    // Returned by value, so each caller owns its list and changes to one do not reach another.
    return list;
}

}  // namespace engine
