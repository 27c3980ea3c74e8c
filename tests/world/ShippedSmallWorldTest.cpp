// The small behaviours in the shipped game: the tool of each level wears a breathing outline
// and its marker spins and pulses; the player's camera carries the torch, which torch volumes
// light from level 9 on and put out.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "support/ShippedGame.h"
#include "world/ChangeOutlineScript.h"
#include "world/DisableTorch.h"
#include "world/EnableObjectAnimator.h"
#include "world/EnableTorch.h"
#include "world/Rotate.h"
#include "world/ScaleAnim.h"

using namespace engine;

namespace {

// Adds the level's spawner and its "Props" object to the base fixture. The base call is written
// ShippedGame::spawner() because the field of the same name hides that method here. A missing
// "Props" is reported only while error is still empty, so an earlier failure keeps its own
// message; each test asserts error is empty before it uses either pointer.
struct ShippedLevel : ShippedGame {
    LevelSpawner* spawner = nullptr;
    SceneObject* props = nullptr;

    explicit ShippedLevel(int level) : ShippedGame(level) {
        spawner = ShippedGame::spawner();
        props = inLevel("Props");
        if (!props && error.empty()) error = "level " + std::to_string(level) + " has no Props";
    }
};

TEST(ShippedSmallWorld, EachLevelsToolBreathesAnOutlineAndItsMarkerSpinsAndPulses) {
    const struct {
        int level;
        const char* tool;
        const char* marker;
    } levels[] = {{1, "GiftBox/Model", "GiftMarker"}, {2, "RatBox/Model", "RatMarker"}};
    for (const auto& c : levels) {
        SCOPED_TRACE(c.tool);
        ShippedLevel l(c.level);
        ASSERT_EQ(l.error, "");
        SceneObject* tool = l.props->findChild(c.tool);
        SceneObject* marker = l.props->findChild(c.marker);
        ASSERT_TRUE(tool && marker);
        auto* glow = tool->getComponent<ChangeOutlineScript>();
        auto* renderer = tool->getComponent<MeshRenderer>();
        ASSERT_TRUE(glow && renderer);
        ASSERT_TRUE(marker->getComponent<Rotate>());
        SceneObject* pulse = marker->findChild("Pulse");
        ASSERT_TRUE(pulse && pulse->getComponent<ScaleAnim>());
        const Quat turnedFrom = marker->transform().localRotation();
        // Both start on the wrong side, 0 for the maximum and 1 for the minimum, so that samples
        // replace them. Eight samples 0.25 s apart cover 2 s.
        float widest = 0, narrowest = 1;
        for (int i = 0; i < 8; ++i) {
            l.seconds(0.25f);
            const float width =
                renderer->material()->getFloat(ChangeOutlineScript::kOutlineProperty);
            widest = std::max(widest, width);
            narrowest = std::min(narrowest, width);
        }
        // The 0.6 and 0.4 bounds leave a gap that no constant width can satisfy: with a limit of
        // 0.1, one sample must pass 0.06 and another fall below 0.04.
        EXPECT_GT(widest, glow->limit * 0.6f) << "the outline shows";
        EXPECT_LE(widest, glow->limit + 1e-4f);
        EXPECT_LT(narrowest, glow->limit * 0.4f) << "and breathes";
        // The dot of two unit quaternions is the cosine of half the angle between them, so 0.999
        // asks for a turn of about 5 degrees. The absolute value is needed because q and -q are
        // the same rotation.
        EXPECT_LT(std::abs(glm::dot(marker->transform().localRotation(), turnedFrom)), 0.999f)
            << "the marker spins";
        l.seconds(0.4f * 0.5f);  // 2 s of whole pulses, then half a leg
        EXPECT_GT(pulse->transform().localScale().x, 1.05f) << "the marker pulses";
    }
}

TEST(ShippedSmallWorld, TorchVolumesSwitchThePlayersTorchFromLevel9On) {
    ShippedLevel l(1);
    ASSERT_EQ(l.error, "");
    SceneObject* cam = l.world.findWithTag(Constant::TAG::PLAYER_CAM);
    ASSERT_NE(cam, nullptr);
    auto* holder = cam->getComponent<EnableObjectAnimator>();
    ASSERT_TRUE(holder && holder->Torch);
    const Light* light = holder->Torch->getComponent<Light>();
    ASSERT_TRUE(light);
    EXPECT_EQ(light->lightType(), LightType::Spot);
    EXPECT_FALSE(holder->Torch->activeSelf()) << "the game starts with the torch off";
    // Two volumes in the garden, away from the house: one lights the torch, one puts it out.
    auto volume = [&](const char* name, float x) -> SceneObject& {
        SceneObject& o = l.world.createObject(name);
        // With a width of 2, the volumes at x -6 and 6 stay well clear of each other and of the
        // walk's starting point at x 0, so one walk enters one volume.
        o.transform().setPosition({x, 0, -12});
        auto& box = o.addComponent<BoxCollider>();
        box.isTrigger = true;
        box.size = {2, 4, 2};
        return o;
    };
    volume("Light", -6).addComponent<EnableTorch>();
    volume("PutOut", 6).addComponent<DisableTorch>();
    auto walkInto = [&](float x) {
        // Back outside both volumes first, and long enough for the world to step there. Without
        // this, the second walk to -6 would begin inside the volume the first one ended in, and
        // there would be no new entry to react to.
        l.spawner->Player->transform().setPosition({0, 0, -16});
        l.seconds(0.1f);
        l.spawner->Player->transform().setPosition({x, 0, -12});
        l.seconds(0.1f);
    };
    // Only the constant changes; the level built stays level 1. The same volume gives a different
    // answer at 8 and at 9, so the level is read on entry.
    Constant::CurrLevel = 8;
    walkInto(-6);
    EXPECT_FALSE(holder->Torch->activeSelf()) << "level 8 needs no torch";
    Constant::CurrLevel = 9;
    walkInto(-6);
    EXPECT_TRUE(holder->Torch->activeSelf()) << "level 9 lights it";
    walkInto(6);
    EXPECT_FALSE(holder->Torch->activeSelf()) << "the other volume puts it out";
}

}  // namespace
