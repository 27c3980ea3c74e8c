// The neighbour's animation events: each changes its props, his skin, the time scale or the HUD
// as its name says, and a prop left unset changes nothing.
#include "world/NeighborAnimationEvents.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/Constant.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "player/HUD.h"
#include "support/GameWorld.h"

using namespace engine;

namespace {

// A bare neighbour with the events component and no props assigned. The world is declared first
// because the references below are initialised from it in order of declaration.
struct Rig {
    GameWorld world;
    SceneObject& body = world.createObject("Neighbour");
    NeighborAnimationEvents& events = body.addComponent<NeighborAnimationEvents>();

    // Creates a child of the neighbour and stores it in the given field of the component. The
    // field is taken by reference to a pointer, so the component itself sees the new prop.
    SceneObject& prop(SceneObject*& field, const char* name, bool active) {
        SceneObject& o = body.createChild(name);
        o.setActive(active);
        field = &o;
        return o;
    }
};

// Each row names an event and the props active before and after it. For example EnableCrabR starts
// with crabL showing and must end with crabR alone.
TEST(NeighborAnimationEvents, PropEventsShowAndHideTheirProps) {
    struct Case {
        const char* event;
        std::vector<const char*> before;  // props active before, the rest inactive
        std::vector<const char*> after;   // props active after
    };
    const Case cases[] = {
        {"EnableGiftBox", {"giftBoxToOpen"}, {"giftBoxLifted"}},
        {"EnableGiftBox2", {"giftBoxLifted"}, {"giftBoxToOpen"}},
        {"EnableGlove", {}, {"Glove"}},
        {"HideAll", {"Glove", "giftBoxCap", "giftBoxLifted", "giftBoxToOpen"}, {}},
        {"EnableMatchBoxAndStick", {}, {"matchBox", "matchStick"}},
        {"HideMatchBox", {"matchBox", "matchStick"}, {}},
        {"EnablePlant", {}, {"plant"}},
        {"EnableCrabR", {"crabL"}, {"crabR"}},
        {"EnableCrabL", {"crabR"}, {"crabL"}},
        {"EnablePowder", {}, {"powder"}},
        {"DisablePowder", {"powder"}, {}},
        {"ShowShampoo", {}, {"Shampo"}},
        {"ShowStars", {}, {"Stars"}},
        {"ShiftGunInOtherHand", {"GunR"}, {"GunL"}},
        {"SwitchDyeToOtherHand", {"LPurpleDye"}, {"RPurpleDye"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        Rig rig;
        auto& e = rig.events;
        // Pairs each name with the address of its field, so the loops below can fill the component
        // and read it back without a branch for each prop.
        std::vector<std::pair<const char*, SceneObject**>> props = {
            {"giftBoxLifted", &e.giftBoxLifted},
            {"giftBoxToOpen", &e.giftBoxToOpen},
            {"giftBoxCap", &e.giftBoxCap},
            {"Glove", &e.Glove},
            {"matchBox", &e.matchBox},
            {"matchStick", &e.matchStick},
            {"plant", &e.plant},
            {"crabR", &e.crabR},
            {"crabL", &e.crabL},
            {"powder", &e.powder},
            {"Shampo", &e.Shampo},
            {"Stars", &e.Stars},
            {"GunR", &e.GunR},
            {"GunL", &e.GunL},
            {"LPurpleDye", &e.LPurpleDye},
            {"RPurpleDye", &e.RPurpleDye}};
        // Compares the text of the names, since two equal C strings need not share an address.
        auto listed = [](const std::vector<const char*>& names, const char* name) {
            for (const char* n : names)
                if (std::string(n) == name) return true;
            return false;
        };
        // Props the row does not mention are created too, inactive, so an event that switches on
        // the wrong one fails the row.
        for (auto& [name, field] : props)
            rig.prop(*field, name, listed(c.before, name));
        rig.world.step();
        ASSERT_TRUE(e.call(c.event));
        for (auto& [name, field] : props)
            EXPECT_EQ((*field)->activeSelf(), listed(c.after, name)) << name;
    }
}

// No prop, material or HUD is set here, so each event meets null fields. It must still be
// recognised by name and get through.
TEST(NeighborAnimationEvents, UnsetPropsChangeNothing) {
    Rig rig;
    rig.world.step();
    for (const char* event :
         {"EnableGiftBox", "OpenGiftBoxCap", "HideAll", "ThrowMatchStick", "Throw",
          "MoveSkateBoard", "ChangeTextureToSleep", "ShiftGunInOtherHand", "ChangeFaceAfterShoot",
          "UnParentPlant", "PickDye", "DropDye", "SwitchDyeToOtherHand", "ShowHit", "LevelEnd"})
        EXPECT_TRUE(rig.events.call(event)) << event;
    // Some events finish later, such as the match that leaves the hand after 0.2 s. Running on
    // lets those delayed parts meet the unset fields too.
    rig.world.runFrames(300);
}

// Throwing has two stages: the flame lights at once while the match is still the neighbour's
// child, and the release follows after a short delay.
TEST(NeighborAnimationEvents, TheMatchIsLitThenThrownFromHisHand) {
    Rig rig;
    SceneObject& match = rig.prop(rig.events.matchStick, "Match", true);
    SceneObject& flame = match.createChild("Flame");
    flame.setActive(false);
    rig.world.step();
    rig.events.ThrowMatchStick();
    EXPECT_TRUE(flame.activeSelf());
    EXPECT_EQ(match.parent(), &rig.body);
    for (int i = 0; i < 20; ++i)
        rig.world.step();  // 0.2 s and more of frames
    EXPECT_EQ(match.parent(), nullptr) << "the match was not let go";
    // The test adds no RigidBody to the match, so finding one shows that the release itself
    // supplied it.
    auto* body = match.getComponent<RigidBody>();
    ASSERT_TRUE(body);
    EXPECT_LT(body->velocity().z, -1.0f) << "it was not pushed away";
}

// Covers the events that reach beyond the props: the skin's material, the world's time scale and
// the HUD's hit overlay.
TEST(NeighborAnimationEvents, SkinSlowMotionAndTheHit) {
    Rig rig;
    SceneObject& skin = rig.prop(rig.events.NeighborMat, "Skin", true);
    auto& mesh = skin.addComponent<MeshRenderer>();
    rig.events.SleepTextureMat = std::make_shared<Material>(Color{0, 0, 1, 1});
    rig.events.rashesTextureMat = std::make_shared<Material>(Color{1, 0, 0, 1});
    SceneObject& hudObject = rig.world.createObject("HUD");
    // The HUD is never handed to the events component, so ShowHit has to find it in the world. The
    // tag is in place before the first step.
    hudObject.setTag(Constant::TAG::HUD);
    HUD& hud = hudObject.addComponent<HUD>();
    SceneObject& overlay = hudObject.createChild("HitOverlay");
    // Starts hidden, so that finding it active at the end is the work of ShowHit.
    overlay.setActive(false);
    hud.hitOverlay = &overlay;
    rig.world.step();

    rig.events.ChangeTextureToSleep();
    // Compares addresses, so the renderer must use the very material assigned to the component,
    // not an equal copy.
    EXPECT_EQ(mesh.material(), rig.events.SleepTextureMat.get());
    rig.events.ChangedTextureToRashes();
    EXPECT_EQ(mesh.material(), rig.events.rashesTextureMat.get());

    // Slows time first, so the return to 1.0 below proves that ShowHit resets the scale rather
    // than finding it untouched.
    rig.events.StartSloMo(0.2f);
    EXPECT_FLOAT_EQ(rig.world.time().timeScale(), 0.2f);
    rig.events.ShowHit();
    EXPECT_FLOAT_EQ(rig.world.time().timeScale(), 1.0f) << "the hit puts time back to normal";
    EXPECT_TRUE(overlay.activeSelf()) << "the hit shows no overlay";
}

}  // namespace
