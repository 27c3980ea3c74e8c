// The house's small one-purpose behaviours, one row each: how the row sets it up, what happens,
// and the state after.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "core/Constant.h"
#include "engine/anim/Animator.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "support/GameWorld.h"
#include "world/ChangeOutlineScript.h"
#include "world/DestroyIt.h"
#include "world/DisableObject.h"
#include "world/DisableTorch.h"
#include "world/EnableAnimator.h"
#include "world/EnableObjectAnimator.h"
#include "world/EnableTorch.h"
#include "world/MagicObjectScript.h"
#include "world/Rotate.h"
#include "world/RunFromghost.h"
#include "world/ScaleAnim.h"
#include "world/StealWallet.h"
#include "world/TestScript.h"

using namespace engine;

namespace {

// The fixed step of every world.step here. Rig::seconds turns durations into whole numbers of
// these steps, so the tolerances below can be weighed against what one frame changes.
constexpr float kDt = 1.0f / 60;

// A world with the player's camera (tagged "PlayerCam", carrying the torch, switched off) and
// one object the row puts its component on.
struct Rig {
    // Declared first because members are initialised in order of declaration, and the references
    // below are bound to objects this world creates.
    GameWorld world;
    SceneObject& cam = world.createObject("CamHolder");
    // Rows hand this collider straight to onTriggerEnter, so they test the reaction without
    // depending on the physics finding an overlap.
    SphereCollider& camSphere = cam.addComponent<SphereCollider>();
    EnableObjectAnimator& holder = cam.addComponent<EnableObjectAnimator>();
    SceneObject& torch = cam.createChild("Torch");
    SceneObject& thing = world.createObject("Thing");
    // Carries no camera tag: it is the visitor that must be ignored, and a second object for the
    // row that needs a target.
    SceneObject& bystander = world.createObject("Bystander");
    SphereCollider& bystanderSphere = bystander.addComponent<SphereCollider>();

    Rig() {
        cam.setTag(Constant::TAG::PLAYER_CAM);
        camSphere.isTrigger = true;
        holder.Torch = &torch;
        torch.setActive(false);
        // CurrLevel is static, so a row that set it to 8 or 9 would otherwise pass that level on
        // to the next row's Rig.
        Constant::CurrLevel = 1;
        world.step(kDt);
    }
    void seconds(float s) {
        // Rounded, not truncated: 0.4 s over 1/60 may come out just under 24 in floating point,
        // and cutting it off would lose a frame.
        for (int i = 0; i < static_cast<int>(std::lround(s / kDt)); ++i)
            world.step(kDt);
    }
    bool logged(const std::string& text) {
        // The whole line must match; a longer line that contains the text does not count.
        for (const auto& line : world.log().lines())
            if (line.text == text) return true;
        return false;
    }
};

bool near(const Vec3& a, const Vec3& b, float tol = 1e-3f) {
    return glm::length(a - b) < tol;
}

// The outline width its renderer draws with.
float outline(const Rig& r) {
    // The row must have added a MeshRenderer, as the pointer is not checked. A result of -1 means
    // there is no material or the width was never written, which keeps it apart from a written
    // width of 0.
    const MeshRenderer* m = r.thing.getComponent<MeshRenderer>();
    return m->material() ? m->material()->getFloat(ChangeOutlineScript::kOutlineProperty, -1) : -1;
}

TEST(SmallWorldBehaviours, EachDoesItsOneThing) {
    struct Row {
        // One case in three stages, with "what" as its failure trace. Only "after" returns a
        // verdict, so a row that checks something midway in "happen" records a failure by renaming
        // the object, and "after" then looks at the name.
        const char* what;
        std::function<void(Rig&)> setUp;
        std::function<void(Rig&)> happen;
        std::function<bool(Rig&)> after;
    };
    const Row rows[] = {
        {"DestroyIt: the player's camera walks in, the pick-up is switched off, not destroyed",
         [](Rig& r) { r.thing.addComponent<DestroyIt>(); },
         [](Rig& r) { r.thing.getComponent<DestroyIt>()->onTriggerEnter(r.camSphere); },
         [](Rig& r) { return !r.thing.activeSelf() && !r.thing.destroyQueued(); }},
        {"DestroyIt: anyone else walking in leaves it",
         [](Rig& r) { r.thing.addComponent<DestroyIt>(); },
         [](Rig& r) { r.thing.getComponent<DestroyIt>()->onTriggerEnter(r.bystanderSphere); },
         [](Rig& r) { return r.thing.activeSelf(); }},
        {"DisableTorch: the camera walks in, its torch goes out",
         [](Rig& r) {
             // The Rig leaves the torch off, so it is lit first; otherwise the final check would
             // hold even if the component did nothing.
             r.torch.setActive(true);
             r.thing.addComponent<DisableTorch>();
         },
         [](Rig& r) { r.thing.getComponent<DisableTorch>()->onTriggerEnter(r.camSphere); },
         [](Rig& r) { return !r.torch.activeSelf(); }},
        {"EnableTorch at level 8: nothing",
         [](Rig& r) {
             // 8 here and 9 in the next row stand on either side of the level from which the torch
             // is lit.
             Constant::CurrLevel = 8;
             r.thing.addComponent<EnableTorch>();
         },
         [](Rig& r) { r.thing.getComponent<EnableTorch>()->onTriggerEnter(r.camSphere); },
         [](Rig& r) { return !r.torch.activeSelf(); }},
        {"EnableTorch at level 9: the torch comes on",
         [](Rig& r) {
             Constant::CurrLevel = 9;
             r.thing.addComponent<EnableTorch>();
         },
         [](Rig& r) { r.thing.getComponent<EnableTorch>()->onTriggerEnter(r.camSphere); },
         [](Rig& r) { return r.torch.activeSelf(); }},
        {"ScaleAnim on \"Play\": (1.05, 1.05, 1) after 0.4 s, back where it was after 0.8 s",
         [](Rig& r) {
             // ScaleAnim chooses its target scale by the object's name, so the name is set before
             // the component is added.
             r.thing.setName("Play");
             r.thing.transform().setLocalScale(Vec3(1));
             r.thing.addComponent<ScaleAnim>();
         },
         [](Rig& r) {
             // 24 steps bring it to the wide end of the pulse. If it is not there, the name is
             // changed, which fails the name check in "after" even if the scale is back at 1 by
             // then.
             r.seconds(0.4f);
             if (!near(r.thing.transform().localScale(), {1.05f, 1.05f, 1}, 5e-3f))
                 r.thing.setName("");
             r.seconds(0.4f);
         },
         [](Rig& r) {
             return r.thing.name() == "Play" &&
                    near(r.thing.transform().localScale(), Vec3(1), 5e-3f);
         }},
        {"ScaleAnim on any other name pulses to (1.2, 1.2, 1)",
         [](Rig& r) {
             // Starting from 0.5 shows that the target is an absolute scale: multiplying by 1.2
             // would give 0.6, and z has to rise to 1 as well.
             r.thing.transform().setLocalScale({0.5f, 0.5f, 0.5f});
             r.thing.addComponent<ScaleAnim>();
         },
         [](Rig& r) { r.seconds(0.4f); },
         [](Rig& r) {
             return near(r.thing.transform().localScale(), {1.2f, 1.2f, 1}, 5e-3f);
         }},
        {"Rotate (0, 90, 0) at speed 2: a quarter turn about its own y in 0.5 s",
         [](Rig& r) {
             r.thing.transform().setLocalEulerAngles({90, 0, 0});  // own y is world -z now
             auto& rotate = r.thing.addComponent<Rotate>();
             // 90 degrees a second times speed 2 is 180 degrees a second, so half a second turns
             // it by 90.
             rotate.rotateAngle = {0, 90, 0};
             rotate.speed = 2;
         },
         [](Rig& r) { r.seconds(0.5f); },
         [](Rig& r) {
             // The turn stands on the right of the product, which applies it about the object's
             // own axis. Because of the starting tilt, a turn about the world's y would end in a
             // different rotation. The 0.9999 bound allows about 1.6 degrees, less than the 3
             // degrees of a single step, so one frame too few or too many fails.
             const Quat expected = quatFromEuler({90, 0, 0}) * quatFromEuler({0, 90, 0});
             return std::abs(glm::dot(r.thing.transform().localRotation(), expected)) > 0.9999f;
         }},
        {"ChangeOutlineScript (speed 0.1, limit 0.1): 0.1 after 1 s",
         [](Rig& r) {
             r.thing.addComponent<MeshRenderer>();
             auto& glow = r.thing.addComponent<ChangeOutlineScript>();
             glow.shouldAnimate = true;
             // The limit is left at its default. After 1 s, speed times time is 0.1, the top of
             // the fold; the tolerance of 0.002 just covers one frame's change of about 0.0017.
             glow.speed = 0.1f;
         },
         [](Rig& r) { r.seconds(1); }, [](Rig& r) { return std::abs(outline(r) - 0.1f) < 0.002f; }},
        {"ChangeOutlineScript: back to 0 after 2 s",
         [](Rig& r) {
             r.thing.addComponent<MeshRenderer>();
             auto& glow = r.thing.addComponent<ChangeOutlineScript>();
             glow.shouldAnimate = true;
             // After 2 s the product is 0.2, which folds back to 0. A script that never wrote the
             // width would read -1 and fail.
             glow.speed = 0.1f;
         },
         [](Rig& r) { r.seconds(2); }, [](Rig& r) { return std::abs(outline(r)) < 0.002f; }},
        {"ChangeOutlineScript without shouldAnimate writes nothing",
         [](Rig& r) {
             r.thing.addComponent<MeshRenderer>();
             // The speed is set, so the flag alone holds the script back; -1 shows that not even a
             // 0 was written.
             r.thing.addComponent<ChangeOutlineScript>().speed = 0.1f;
         },
         [](Rig& r) { r.seconds(0.5f); }, [](Rig& r) { return outline(r) == -1; }},
        {"DisableObject at its default: on at 2.9 s, off at 3 s",
         [](Rig& r) {
             // Switched off before the component is added, so its delay runs from the activation
             // in "happen".
             r.thing.setActive(false);
             r.thing.addComponent<DisableObject>();
         },
         [](Rig& r) {
             r.thing.setActive(true);
             r.seconds(2.9f);
             // Going off too soon is recorded in the name, since by the end the object is off in
             // either case. The last 0.15 s brings the total to 3.05 s, three frames past the 3 s
             // mark.
             if (!r.thing.activeSelf()) r.thing.setName("early");
             r.seconds(0.15f);
         },
         [](Rig& r) { return r.thing.name() == "Thing" && !r.thing.activeSelf(); }},
        {"EnableAnimator switches on the animator of its Object",
         [](Rig& r) {
             r.bystander.addComponent<Animator>().setEnabled(false);
             // The component's own object starts inactive, so that activating it in "happen" is
             // what triggers the switch.
             r.thing.setActive(false);
             r.thing.addComponent<EnableAnimator>().Object = &r.bystander;
         },
         [](Rig& r) { r.thing.setActive(true); },
         [](Rig& r) { return r.bystander.getComponent<Animator>()->enabled(); }},
        {"StealWallet and RunFromghost change nothing",
         [](Rig& r) {
             r.thing.addComponent<StealWallet>();
             r.thing.addComponent<RunFromghost>();
         },
         [](Rig& r) { r.seconds(0.5f); },
         [](Rig& r) {
             return r.thing.activeSelf() && near(r.thing.transform().position(), Vec3(0));
         }},
        {"TestScript: tapped, its object is destroyed",
         [](Rig& r) { r.thing.addComponent<TestScript>(); },
         [](Rig& r) {
             r.thing.getComponent<TestScript>()->onTap();
             // The step lets the destruction take effect. "after" then searches the world by name,
             // because r.thing may no longer refer to a living object.
             r.world.step(kDt);
         },
         [](Rig& r) { return r.world.find("Thing") == nullptr; }},
        {"MagicObjectScript: tapped, one line in the developer log",
         [](Rig& r) { r.thing.addComponent<MagicObjectScript>(); },
         [](Rig& r) { r.thing.getComponent<MagicObjectScript>()->onTap(); },
         [](Rig& r) { return r.logged(MagicObjectScript::kTappedLine); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A fresh world for each row, so no component, name or torch state carries over. EXPECT
        // lets the remaining rows run after one fails.
        Rig r;
        row.setUp(r);
        row.happen(r);
        EXPECT_TRUE(row.after(r));
    }
}

TEST(SmallWorldBehaviours, PingPongFoldsIntoTheLimit) {
    const struct {
        float t, expected;
    } cases[] = {{0, 0}, {0.05f, 0.05f}, {0.1f, 0.1f}, {0.15f, 0.05f}, {0.2f, 0}, {0.25f, 0.05f}};
    // With a limit of 0.1 the value climbs to 0.1 and comes back, a round of 0.2: 0.15 is 0.05
    // past the top and gives 0.05, while 0.25 is 0.05 into the second round and gives 0.05 again.
    for (const auto& c : cases)
        EXPECT_NEAR(ChangeOutlineScript::pingPong(c.t, 0.1f), c.expected, 1e-5f) << c.t;
}

}  // namespace
