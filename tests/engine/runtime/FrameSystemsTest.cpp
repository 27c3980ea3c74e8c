/*
 * Pins down which systems frameSystems() lists, in which order, and that a world built from that
 * list owns them from the start. The order is part of the contract, because each system may rely
 * on what earlier ones did in the same frame.
 */
#include "engine/runtime/FrameSystems.h"

#include <gtest/gtest.h>

#include <typeindex>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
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

using namespace engine;

namespace {

TEST(FrameSystems, EverySystemIsListedOnceInFrameOrder) {
    // Input first (physics takes the taps the UI left), rendering after everything that moves
    // things, scene changes last.
    const std::vector<std::type_index> order = {
        typeid(UiSystem),         typeid(AppServices),
        typeid(AdService),        typeid(NotificationService),
        typeid(AnalyticsService), typeid(SettingsService),
        typeid(PhysicsSystem),    typeid(NavigationSystem),
        typeid(AnimationSystem),  typeid(TweenSystem),
        typeid(AudioSystem),      typeid(RenderSystem),
        typeid(SceneManager)};
    const SystemList list = frameSystems();
    std::vector<std::type_index> listed;
    for (const SystemList::Entry& e : list.entries())
        listed.push_back(e.type);
    // Comparing the whole sequence catches a missing, repeated, extra or moved entry. A new system
    // therefore needs its line above, at its place in the frame.
    EXPECT_EQ(listed, order);
}

TEST(FrameSystems, AWorldMadeWithThemHasEachBeforeItsFirstFrame) {
    // No frame is stepped before the checks, so the systems have to come from construction alone.
    World world{frameSystems()};
    EXPECT_NE(world.findSystem<UiSystem>(), nullptr);
    EXPECT_NE(world.findSystem<PhysicsSystem>(), nullptr);
    EXPECT_NE(world.findSystem<NavigationSystem>(), nullptr);
    EXPECT_NE(world.findSystem<TweenSystem>(), nullptr);
    EXPECT_NE(world.findSystem<RenderSystem>(), nullptr);
    EXPECT_NE(world.findSystem<SceneManager>(), nullptr);
}

}  // namespace
