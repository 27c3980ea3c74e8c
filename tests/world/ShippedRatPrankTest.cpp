// Level 2's rat prank as shipped: the rats left by his bed run to its two sides and stop there;
// once he lies down to sleep his hand among them wakes him a moment later, he walks to his mark
// by the bed, plays his rat reaction with his face awake, and the level is won.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ai/EnemyAnimationController.h"
#include "ai/RedirectRats.h"
#include "ai/RedirectToMe.h"
#include "ai/WayPointMovement.h"
#include "core/Constant.h"
#include "core/LevelSpawner.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/data/SceneLoader.h"
#include "engine/nav/NavAgent.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "player/HUD.h"
#include "support/GameWorld.h"
#include "world/NeighborAnimationEvents.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60;

void runFor(World& world, float seconds) {
    for (float t = 0; t < seconds; t += kDt)
        world.step(kDt);
}

float flatDistance(const Vec3& a, const Vec3& b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

}  // namespace

TEST(ShippedRatPrank, TheRatsRunToTheBedAndWakingAmongThemHeReactsAndTheLevelIsWon) {
    GameWorld world;
    world.assets().setRoot(std::filesystem::path(TIPTOE_SOURCE_DIR) / "content");
    Constant::ReplayLevel = 2;
    Constant::survivalMode = false;
    const SceneLoader loader(world);
    auto built = loader.buildScene("scenes/GamePlay.json");
    ASSERT_TRUE(built.ok()) << built.error;
    loader.adopt(std::move(built));
    world.step(kDt);
    auto* spawner = world.findObjectOfType<LevelSpawner>();
    auto* level = spawner ? spawner->builtLevel() : nullptr;
    ASSERT_TRUE(level);
    SceneObject* him = world.find("Neighbour");
    SceneObject* placed = level->object().findChild("Props/PlacedRats");
    SceneObject* bed = level->object().findChild("Route/Bed");
    SceneObject* hudRoot = world.find("HUD");
    SceneObject* skip = hudRoot ? hudRoot->findChild("Assistant/Panel/SkipButton") : nullptr;
    ASSERT_TRUE(skip);
    const Vec2 tap = skip->getComponent<RectTransform>()->screenRect().center();
    Input::of(world).touchDown(7, tap);
    world.step(kDt);
    Input::of(world).touchUp(7, tap);
    world.step(kDt);
    // Out in the garden, where he never sees the player.
    spawner->Player->transform().setPosition({0, 0, -8});
    auto* run = world.findObjectOfType<RedirectRats>(true);
    SceneObject* wake = placed ? placed->findChild("WakeHim") : nullptr;
    auto* stir = wake ? wake->findChild("Stir")->getComponent<RedirectToMe>() : nullptr;
    auto* call = wake ? wake->findChild("CallHim")->getComponent<RedirectToMe>() : nullptr;
    auto* hud = world.findObjectOfType<HUD>();
    ASSERT_TRUE(him && placed && bed && run && stir && call && hud);
    ASSERT_EQ(run->Rats.size(), 4u);
    ASSERT_TRUE(run->Des1 && run->Des2);
    auto* body = him->findChild("NeighbourBody")->getComponent<Animator>();
    auto* face = him->getComponent<NeighborAnimationEvents>();
    // Held off his route: only the prank moves him.
    auto& patrol = *him->getComponent<WayPointMovement>();
    patrol.stopAllRoutines();
    patrol.cancelInvoke();
    patrol.setEnabled(false);

    // Left by the bed, as the placer does: a second later they run, and stop at the bed.
    placed->setActive(true);
    world.step(kDt);  // their agents set them on the floor's mesh
    std::vector<Vec3> from;
    for (SceneObject* rat : run->Rats)
        from.push_back(rat->transform().position());
    runFor(world, 4.0f);
    for (size_t i = 0; i < run->Rats.size(); ++i) {
        SCOPED_TRACE(run->Rats[i]->name());
        const Vec3 at = run->Rats[i]->transform().position();
        const SceneObject* to = i % 2 == 0 ? run->Des1 : run->Des2;
        EXPECT_EQ(run->Rats[i]->getComponent<Animator>()->getInteger("State"), 0);
        EXPECT_GT(flatDistance(at, from[i]), 0.3f);
        EXPECT_LT(flatDistance(at, to->transform().position()), 0.6f);
    }
    EXPECT_FALSE(call->object().activeSelf());

    // Laid in bed from its waypoint: his hand among the rats; he sleeps on a moment, set on his
    // bed's spot, then wakes and is called to his mark by the rats.
    auto* agent = him->getComponent<NavAgent>();
    agent->setEnabled(false);
    him->transform().setPosition(bed->transform().position() + Vec3(0.2f, 0, 0.1f));
    him->transform().setEulerAngles(bed->transform().eulerAngles());
    agent->setEnabled(true);
    him->getComponent<EnemyAnimationController>()->ChangeAnimationState(Enemy_States::Sleeping);
    const Material* awake = face->AwakeTextureMat.get();
    auto skin = [&] { return face->NeighborMat->getComponent<MeshRenderer>()->material(); };
    runFor(world, 1.0f);
    EXPECT_TRUE(stir->object().activeInHierarchy());
    EXPECT_FALSE(stir->waiting());
    EXPECT_LT(flatDistance(him->transform().position(), bed->transform().position()), 0.01f);
    EXPECT_EQ(body->getInteger("Anim"), static_cast<int>(Enemy_States::Sleeping));
    EXPECT_EQ(skin(), face->SleepTextureMat.get());
    EXPECT_FALSE(call->object().activeInHierarchy());
    runFor(world, stir->targetEnableDelay);
    EXPECT_TRUE(call->object().activeInHierarchy());
    runFor(world, 2.0f);
    EXPECT_FALSE(call->waiting());
    EXPECT_EQ(body->getInteger("Anim"), static_cast<int>(Enemy_States::RatReaction));
    EXPECT_EQ(skin(), awake);
    EXPECT_FALSE(hud->isLevelWon);
    runFor(world, call->levelCompleteDelay + 0.1f);
    EXPECT_TRUE(hud->isLevelWon);
}
