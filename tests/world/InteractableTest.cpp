// The interactables' behaviour on small fixtures: binding the button by tag, the collect
// timeline, keys, design events, hints, placing, the level win, and the small world helpers.
#include "world/Interactable.h"

#include <gtest/gtest.h>

#include <functional>

#include "InteractableRig.h"
#include "world/CollectAbleObjects.h"
#include "world/PlaceObject.h"
#include "world/ToolCollection.h"
#include "world/ToolCollectionTutorial.h"
#include "world/ToolPlacer.h"
#include "world/ToolPlacerTutorial.h"

using namespace engine;

namespace {

// The trigger callbacks are called by hand with chosen colliders, so the tag check is tested
// without moving bodies into the volume. The neighbour's collider is tried on both entry and exit:
// it must neither show the button nor hide one that the camera's entry has shown.
TEST(Interactable, OnlyThePlayersCameraBindsTheButtonAndLeavingUnbindsIt) {
    InteractableRig rig;
    Interactable& spot = rig.spot<Interactable>("Spot");
    SceneObject& other = rig.world.createObject("Neighbour");
    other.setTag(Constant::TAG::ENEMY);
    Collider& body = other.addComponent<BoxCollider>();
    // The test never sets the spot's button field. This step has to fill it from the HUD, so it
    // must come before the assertion and the callbacks.
    rig.world.step();
    ASSERT_EQ(spot.interactionBtn, &rig.buttonObject) << "a level's interactable takes the HUD's";

    spot.onTriggerEnter(body);
    EXPECT_FALSE(rig.buttonObject.activeSelf()) << "another tag shows nothing";
    spot.onTriggerEnter(rig.cam());
    EXPECT_TRUE(rig.buttonObject.activeSelf());
    spot.onTriggerExit(body);
    EXPECT_TRUE(rig.buttonObject.activeSelf());
    spot.onTriggerExit(rig.cam());
    EXPECT_FALSE(rig.buttonObject.activeSelf());

    // Unbound: a click on the button (shown by someone else) collects nothing.
    rig.buttonObject.setActive(true);
    // Leaving must drop the click handler as well as hide the button. A collected gift with no
    // delays hides after about half a second, so one second is long enough to expose a handler
    // left behind.
    rig.button.click();
    rig.seconds(1);
    EXPECT_TRUE(spot.mObject->activeSelf());
}

// Traces the collect timeline with the delays at their defaults. In whole frames the three waits
// are 15, 12 and 6, so the checks fall at 0.25 s, 0.45 s and 0.55 s, on both sides of the rise's
// end at 0.5 s.
TEST(Interactable, WithEveryDelayZeroTheToolRisesForHalfASecondThenHidesWithAClick) {
    InteractableRig rig;
    Interactable& spot = rig.spot<Interactable>("Spot");
    SceneObject& here = rig.world.createObject("Here");
    SceneObject& next = rig.world.createObject("Next");
    next.setActive(false);
    spot.CurrentParticle = &here;
    spot.targetParticle = &next;
    rig.world.step();
    spot.onTriggerEnter(rig.cam());
    SceneObject& gift = *spot.mObject;
    // Read before the click because the rise moves the gift itself. The later heights are offsets
    // from this one: more than 0.2 halfway through and 0.5 at the end.
    const float y0 = gift.transform().position().y;

    rig.button.click();
    EXPECT_FALSE(rig.buttonObject.activeSelf()) << "the button hides at once";
    rig.seconds(0.25f);
    EXPECT_FALSE(here.activeSelf());
    EXPECT_TRUE(next.activeSelf());
    EXPECT_FALSE(spot.objCol->enabled());
    EXPECT_GT(gift.transform().position().y, y0 + 0.2f);
    EXPECT_TRUE(gift.activeSelf());
    // The click sound belongs to the end of the rise, not to the tap, so it must still be silent
    // here.
    EXPECT_FALSE(rig.clicked());
    rig.seconds(0.2f);
    EXPECT_TRUE(gift.activeSelf()) << "still rising";
    rig.seconds(0.1f);
    EXPECT_FALSE(gift.activeSelf()) << "hidden as the rise ends";
    EXPECT_NEAR(gift.transform().position().y, y0 + 0.5f, 1e-3f);
    EXPECT_TRUE(rig.clicked());
}

// Two interactables share key number 4 and both are collected through the button. The manager must
// know the key yet hold a single entry in DoorKeys, so filing a number already there adds nothing.
TEST(Interactable, AKeyIsFiledOnceHoweverManyCarryItsNumber) {
    InteractableRig rig;
    Interactable& a = rig.spot<Interactable>("KeyA");
    Interactable& b = rig.spot<Interactable>("KeyB", {5, 0, 0});
    for (Interactable* k : {&a, &b}) {
        k->IsKey = true;
        k->ObjectID = 4;
    }
    rig.world.step();
    for (Interactable* k : {&a, &b}) {
        k->onTriggerEnter(rig.cam());
        rig.button.click();
        // Leaving unbinds this key before the next one binds. Without it the second click could
        // reach KeyA again as well as KeyB.
        k->onTriggerExit(rig.cam());
    }
    EXPECT_TRUE(rig.scene.manager.hasKey(4));
    EXPECT_EQ(rig.scene.manager.DoorKeys.size(), 1u);
}

// The logging alternates, beginning with the first tap: taps 1 and 3 log and tap 2 does not, so
// three taps give two events. With ShouldLogEvent off, three taps give none.
TEST(Interactable, TheCollectEventIsLoggedEveryOtherTap) {
    struct Case {
        bool log;
        int taps;
        size_t events;
    };
    for (const Case c : {Case{true, 1, 1}, Case{true, 2, 1}, Case{true, 3, 2}, Case{false, 3, 0}}) {
        SCOPED_TRACE(::testing::Message() << "log " << c.log << ", taps " << c.taps);
        // A fresh rig for each case gives a new spot and an empty log, so the alternation starts
        // over and counts do not carry from one case to the next.
        InteractableRig rig;
        Interactable& spot = rig.spot<Interactable>("Spot");
        spot.ObjectID = 2;
        spot.ShouldLogEvent = c.log;
        rig.world.step();
        for (int i = 0; i < c.taps; ++i)
            spot.onInteraction();
        // The expected text is built from the rig's CurrLevel of 3 and the ObjectID of 2 set
        // above.
        EXPECT_EQ(rig.world.log().count("event Is:: Level3:Tool2:Collected"), c.events);
    }
}

// Runs one entry and one tap on three types that share the Interactable interface, and compares
// how far the global hint counter moves: 1, 2 and 3.
TEST(Interactable, EachVariantAdvancesTheHintItsOwnNumberOfTimes) {
    struct Case {
        const char* kind;
        // Builds the concrete type but hands it back as the base, so one loop can drive the three
        // variants through the same calls.
        std::function<Interactable&(InteractableRig&)> make;
        int advances;
    };
    const Case cases[] = {
        {"Interactable",
         [](InteractableRig& r) -> Interactable& { return r.spot<Interactable>("Spot"); }, 1},
        {"ToolCollection",
         [](InteractableRig& r) -> Interactable& { return r.spot<ToolCollection>("Spot"); }, 2},
        {"ToolCollectionTutorial",
         [](InteractableRig& r) -> Interactable& { return r.spot<ToolCollectionTutorial>("Spot"); },
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        InteractableRig rig;
        Interactable& spot = c.make(rig);
        spot.ShouldUpdateHint = true;
        rig.world.step();
        // Taken before the entry, so an advance made on entering counts along with those made by
        // the tap.
        const int before = Constant::HintCount;
        spot.onTriggerEnter(rig.cam());
        rig.button.click();
        EXPECT_EQ(Constant::HintCount - before, c.advances);
    }
}

// The delay is 3 s from the interaction. The waits come to 174 and then 12 frames, so the checks
// fall at 2.9 s and 3.1 s, just before and just after the win.
TEST(Interactable, ShowLevelCompleteWinsTheLevelAfterItsDelay) {
    InteractableRig rig;
    Interactable& spot = rig.spot<ToolCollection>("Spot");
    spot.showLevelComplete = true;
    spot.levelCompleteTime = 3;
    rig.world.step();
    spot.onInteraction();
    rig.seconds(2.9f);
    EXPECT_FALSE(rig.scene.hud.isLevelWon);
    rig.seconds(0.2f);
    EXPECT_TRUE(rig.scene.hud.isLevelWon);
    EXPECT_TRUE(rig.scene.winScreen.activeSelf());
}

// Two delays run one after the other: the prank appears 2 s after the tap, and the alert ends 7 s
// after that, at about 9 s. The checks bracket both moments, at 1.9 and 2.1 s and then at 8.9 and
// 9.1 s.
TEST(ToolPlacer, ThePrankComesOnAfterItsDelayAndTheAlertShowsForSevenSeconds) {
    InteractableRig rig;
    ToolPlacer& placer = rig.spot<ToolPlacer>("Target");
    SceneObject& prank = rig.world.createObject("Prank");
    prank.setActive(false);
    // Replaces the gift that spot() assigned, while objCol still points at the gift's collider.
    // The collider check below is therefore about the gift, not the prank.
    placer.mObject = &prank;
    placer.mObjectInteractionTime = 2;
    placer.DependencyObjectId = 5;
    placer.ShouldAlert = true;
    rig.world.step();
    EXPECT_FLOAT_EQ(placer.AlertStopTime, 7);
    placer.onTriggerEnter(rig.cam());
    // Read after the entry, so the single advance expected below is the tap's own.
    const int hint = Constant::HintCount;
    rig.button.click();
    EXPECT_EQ(Constant::HintCount, hint + 1);
    EXPECT_FALSE(rig.buttonObject.activeSelf());
    EXPECT_FALSE(placer.objCol->enabled()) << "off at once";
    rig.seconds(1.9f);
    EXPECT_FALSE(prank.activeSelf());
    EXPECT_FALSE(rig.world.log().contains("Placed"));
    rig.seconds(0.2f);
    EXPECT_TRUE(prank.activeSelf());
    // The number in the placed event is DependencyObjectId, 5 here, which ties the placing to the
    // tool it needs.
    EXPECT_EQ(rig.world.log().count("event Is:: Level3:Tool5:Placed"), 1u);
    // The pending StopAlertMsg call on the HUD stands for the alert being on show; once it has
    // run, the message object must be inactive.
    EXPECT_TRUE(rig.scene.hud.isInvoking("StopAlertMsg"));
    rig.seconds(6.8f);
    EXPECT_TRUE(rig.scene.hud.isInvoking("StopAlertMsg")) << "still showing";
    rig.seconds(0.2f);
    EXPECT_FALSE(rig.scene.hud.isInvoking("StopAlertMsg"));
    EXPECT_FALSE(rig.alertMsg.activeSelf());
}

TEST(ToolPlacer, WithoutDesignEventsNeitherCollectNorPlaceIsLogged) {
    InteractableRig rig;
    Interactable& tool = rig.spot<ToolCollection>("Tool");
    ToolPlacer& placer = rig.spot<ToolPlacer>("Target", {5, 0, 0});
    tool.ShouldLogEvent = false;
    placer.ShouldLogEvent = false;
    rig.world.step();
    tool.onInteraction();
    placer.onInteraction();
    rig.seconds(1);
    EXPECT_TRUE(placer.mObject->activeSelf());
    // Collect and place events share this prefix, so one search covers both.
    EXPECT_FALSE(rig.world.log().contains("event Is::"));
}

// Follows the placing lesson from entry to tap. Entry freezes movement and look, shows the overlay
// and turns the view; the tap has to undo the freeze and close the lesson.
TEST(ToolPlacerTutorial, TheFirstEntryStartsTheLessonOnceAndTheTapEndsIt) {
    InteractableRig rig;
    ToolPlacerTutorial& placer = rig.spot<ToolPlacerTutorial>("Target", {0, 0, 4});
    // spot() gives the target a box volume only. This sphere is the collider the lesson switches
    // off on entry, which keeps a second entry from starting it again.
    auto& sphere = placer.object().addComponent<SphereCollider>();
    sphere.isTrigger = true;
    SceneObject& overlay = rig.world.createObject("Overlay");
    overlay.setActive(false);
    placer.tutorialCanvas = &overlay;
    // Whatever enters starts the lesson; here only the camera may.
    placer.mObject->getComponent<BoxCollider>()->setEnabled(false);
    Collider& house = rig.world.createObject("HouseVolume").addComponent<BoxCollider>();
    rig.world.step();
    const int hint = Constant::HintCount;
    placer.onTriggerEnter(house);
    EXPECT_FALSE(overlay.activeSelf()) << "a static volume overlapping it starts nothing";
    placer.onTriggerEnter(rig.cam());
    // The direction is fixed at the moment of entry, before the camera holder has turned, and
    // compared with its forward vector once the turn has had 1.1 s.
    const Vec3 toTarget = glm::normalize(placer.mObject->transform().position() -
                                         rig.scene.camHolder.transform().position());
    EXPECT_EQ(Constant::HintCount, hint + 1);
    EXPECT_TRUE(overlay.activeSelf());
    EXPECT_TRUE(rig.buttonObject.activeSelf());
    EXPECT_FALSE(sphere.enabled()) << "so the lesson starts once";
    EXPECT_FLOAT_EQ(rig.scene.mover.movementSpeed, 0);
    EXPECT_FLOAT_EQ(rig.look.HorizontalRotationSpeed, 0);
    // The lesson's event names carry a fixed Level1, although the rig sets the current level to 3.
    EXPECT_EQ(rig.world.log().count("Level1:Tutorial:Placing:Start"), 1u);
    rig.seconds(1.1f);
    const Vec3 facing = rig.scene.camHolder.transform().forward();
    EXPECT_GT(glm::dot(facing, toTarget), 0.99f) << "the view turned to the target";

    rig.button.click();
    // Counted from before the entry: one advance on entering and two more on the tap.
    EXPECT_EQ(Constant::HintCount, hint + 3);
    EXPECT_FALSE(overlay.activeSelf());
    EXPECT_FLOAT_EQ(rig.scene.mover.movementSpeed, 3);
    EXPECT_FLOAT_EQ(rig.look.HorizontalRotationSpeed, 500);
    EXPECT_FLOAT_EQ(rig.look.VerticalRotationSpeed, 1);
    EXPECT_EQ(rig.world.log().count("Level1:Tutorial:Placing:End"), 1u);
}

// Only the neighbour's tag sets off the switch, which comes 1 s after entry; the checks fall at
// 0.9 s and 1.1 s.
TEST(PlaceObject, TheNeighbourEnteringTwiceSwitchesTheSameThingsTwice) {
    InteractableRig rig;
    SceneObject& volume = rig.world.createObject("Volume");
    PlaceObject& place = volume.addComponent<PlaceObject>();
    SceneObject& on = rig.world.createObject("On");
    SceneObject& off = rig.world.createObject("Off");
    SceneObject& lamp = rig.world.createObject("Lamp");
    lamp.setTag(Constant::TAG::DOOR);
    SceneObject& bulb = lamp.createChild("Bulb");
    on.setActive(false);
    place.ObjectToEnable = {&on};
    place.ObjectToDisable = {&off};
    // Disabling by tag acts on the children of the tagged object: the bulb goes off while the lamp
    // that carries the tag stays active.
    place.TagToDisable = {Constant::TAG::DOOR};
    place.delay = 1;
    SceneObject& him = rig.world.createObject("Him");
    him.setTag(Constant::TAG::ENEMY);
    Collider& body = him.addComponent<BoxCollider>();
    rig.world.step();

    place.onTriggerEnter(rig.cam());
    EXPECT_FALSE(place.isInvoking("EnableThings")) << "only the neighbour";
    // The second entry must leave the same end state, so the switch sets states rather than
    // toggling them. The check that "On" is still off makes sense in the first round only, since
    // that round turns it on.
    for (int entry = 0; entry < 2; ++entry) {
        place.onTriggerEnter(body);
        rig.seconds(0.9f);
        if (entry == 0) {
            EXPECT_FALSE(on.activeSelf());
        }
        rig.seconds(0.2f);
        EXPECT_TRUE(on.activeSelf());
        EXPECT_FALSE(off.activeSelf());
        EXPECT_FALSE(bulb.activeSelf());
        EXPECT_TRUE(lamp.activeSelf());
    }
}

// The flag is set to true after the first step, then each thing enters and leaves the volume. Only
// the key may leave it false; the check comes after both callbacks, so it does not tell which one
// cleared it.
TEST(CollectAbleObjects, OnlyAKeyClearsFinishLevel) {
    struct Case {
        const char* tag;
        bool finishAfter;
    };
    for (const Case c :
         {Case{"key", false}, Case{"Collectable", true}, Case{"Destructable", true}}) {
        SCOPED_TRACE(c.tag);
        InteractableRig rig;
        CollectAbleObjects& volume =
            rig.world.createObject("Volume").addComponent<CollectAbleObjects>();
        SceneObject& thing = rig.world.createObject("Thing");
        thing.setTag(c.tag);
        Collider& col = thing.addComponent<BoxCollider>();
        rig.world.step();
        Constant::FinishLevel = true;
        volume.onTriggerEnter(col);
        volume.onTriggerExit(col);
        EXPECT_EQ(Constant::FinishLevel, c.finishAfter);
        EXPECT_TRUE(volume.RayCastObject(nullptr, nullptr, ""));
    }
}

}  // namespace
