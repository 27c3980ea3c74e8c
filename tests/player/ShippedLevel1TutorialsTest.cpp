// Level 1 as shipped: the walk lesson, the swipe step and the collection lesson it starts, on
// the shipped gameplay scene and level, with the player's speeds, the prompts, the hint bar and
// the design events after each step; then the zones' edge cases.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Constant.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/MiniMapMarker.h"
#include "player/CameraFollowExample.h"
#include "player/Controller3DExample.h"
#include "player/HintManager.h"
#include "support/ShippedGame.h"

using namespace engine;

namespace {

// Where the shipped level puts the lessons (tools/make_levels.py).
constexpr Vec3 kStart{0, 0, -9.5f};
// Inside the end zone, 1.8 ahead of the start.
constexpr Vec3 kWalkEnd{0, 0, -7.7f};
// Behind the start and away from the end zone, so that coming back enters the start zone a second
// time.
constexpr Vec3 kAway{0, 0, -11.5f};
// Just past the end zone, the gift still behind his shoulder.
constexpr Vec3 kPast{0, 0, -6.8f};
// 2 to the side and 0.5 ahead of him at kWalkEnd, but 0.4 behind him at kPast, so he has to turn
// to see it.
constexpr Vec3 kGift{2.0f, 0.9f, -7.2f};

// The shipped game with the objects of the first lessons looked up. The pointers to them can be
// relied on only while `error` is empty, so the tests assert that first.
struct Lessons : ShippedGame {
    SceneObject* walkPrompt = nullptr;
    SceneObject* swipePrompt = nullptr;
    SceneObject* swipeStep = nullptr;
    SceneObject* endZone = nullptr;
    SceneObject* startZone = nullptr;
    SceneObject* player = nullptr;
    SceneObject* him = nullptr;
    Controller3DExample* movement = nullptr;
    CameraFollowExample* look = nullptr;

    Lessons() {
        // With an error already set there is nothing to look up, and the pointers stay null.
        if (!error.empty()) return;
        player = spawner()->Player;
        // A missing canvas gives null prompts, which the check below reports as an error before a
        // test can use them.
        SceneObject* canvas = world.findWithTag(Constant::TAG::LVL_CANVAS);
        walkPrompt = canvas ? canvas->findChild("Lessons/WalkLesson") : nullptr;
        swipePrompt = canvas ? canvas->findChild("Lessons/SwipeLesson") : nullptr;
        swipeStep = inLevel("Props/SwipeStep");
        endZone = inLevel("Props/HideForwardTutorial");
        startZone = inLevel("Props/ShowForwardTutorial");
        movement = world.findObjectOfType<Controller3DExample>();
        look = world.findObjectOfType<CameraFollowExample>();
        // The neighbour is not part of this check: he may be null, and the one case that needs him
        // asserts it.
        if (!walkPrompt || !swipePrompt || !swipeStep || !endZone || !startZone || !movement ||
            !look)
            error = "level 1 lacks a lesson's object";
        // The lessons are about the player: the neighbour stays out of it.
        him = neighbour();
        if (him) him->setActive(false);
        skipAssistant();
    }
    // Moves him at once, then runs 0.2 s so that the zones notice him and the lessons react before
    // the caller checks.
    void placePlayer(const Vec3& at) {
        player->transform().setPosition(at);
        seconds(0.2f);
    }
    // Turns the player's view (the camera holder) to look at `at`, as a swipe would.
    void face(const Vec3& at) {
        SceneObject* holder = world.findWithTag(Constant::TAG::PLAYER_CAM);
        // Yaw from the flat direction alone: atan2(x, z) is 0 along +z and grows towards +x. With
        // the holder at x 0, z -7.7, the gift gives atan2(2, 0.5), about 76 degrees. Height is
        // ignored and the view stays level.
        const Vec3 to = at - holder->transform().position();
        holder->transform().setEulerAngles({0, glm::degrees(std::atan2(to.x, to.z)), 0});
        seconds(0.1f);
    }
    // Counts how often an event was logged, so a test can tell once from twice and from not at
    // all.
    size_t sent(const std::string& event) { return world.log().count("event Is:: " + event); }
    // Puts the three speeds in one string, so a single comparison covers them and a failure prints
    // them together. %g drops trailing zeros: a speed of 4.0f reads "walk 4".
    std::string speeds() const {
        char buf[64];
        std::snprintf(buf, sizeof buf, "walk %g, look %g and %g", movement->movementSpeed,
                      look->HorizontalRotationSpeed, look->VerticalRotationSpeed);
        return buf;
    }
    const std::string& hint() const { return world.findObjectOfType<HintManager>()->shownHint; }
    const std::vector<std::string>& hints() const { return level()->Hints; }
};

// Follows the lessons in playing order. Each block starts from the state the one before it left,
// so the blocks cannot be reordered.
TEST(ShippedLevel1Tutorials, EachStepSetsThePromptsSpeedsHintAndEvent) {
    Lessons l;
    ASSERT_EQ(l.error, "");
    l.seconds(0.2f);
    // Walk only: the player stands in the walk prompt's zone from the start.
    EXPECT_EQ(l.speeds(), "walk 4, look 0 and 0");
    EXPECT_TRUE(l.walkPrompt->activeSelf());
    EXPECT_EQ(l.sent("Level1:Tutorial:MoveForward:Start"), 1u);
    EXPECT_EQ(l.hint(), l.hints()[0]);
    EXPECT_FALSE(l.swipeStep->activeSelf());

    // The end zone: held still, only sideways look, the swipe prompt and step.
    l.placePlayer(kWalkEnd);
    EXPECT_EQ(l.speeds(), "walk 0, look 500 and 0");
    EXPECT_FALSE(l.walkPrompt->activeSelf());
    EXPECT_TRUE(l.swipePrompt->activeSelf());
    EXPECT_TRUE(l.swipeStep->activeSelf());
    EXPECT_FALSE(l.endZone->child(0).activeSelf()) << "the spot to walk to goes";
    EXPECT_EQ(l.sent("Level1:Tutorial:MoveForward:End"), 1u);
    EXPECT_EQ(l.sent("Level1:Tutorial:SwipeOnScreen:Start"), 1u);
    EXPECT_EQ(l.hint(), l.hints()[1]);
    EXPECT_EQ(l.sent("Level1:Tutorial:SwipeOnScreen:End"), 0u) << "the gift is out of view";

    // The gift in view: the step ends and the collection lesson holds him, facing it.
    l.face(kGift);
    EXPECT_FALSE(l.swipeStep->activeSelf());
    EXPECT_FALSE(l.swipePrompt->activeSelf());
    EXPECT_EQ(l.sent("Level1:Tutorial:SwipeOnScreen:End"), 1u);
    EXPECT_EQ(l.sent("Level1:Tutorial:Collection:Start"), 1u);
    EXPECT_EQ(l.speeds(), "walk 0, look 0 and 0");
    EXPECT_EQ(l.hint(), l.hints()[2]);
    // activeInHierarchy also needs the parents to be on, so a button inside a hidden panel would
    // not pass.
    SceneObject* use = l.hud()->interactionBtn;
    ASSERT_TRUE(use && use->activeInHierarchy()) << "Use shows where he stands";

    // Use takes the gift and lets him walk and look again.
    ASSERT_TRUE(l.tapButton(*use));
    EXPECT_EQ(l.sent("Level1:Tutorial:Collection:End"), 1u);
    EXPECT_EQ(l.speeds(), "walk 3, look 500 and 1");
    EXPECT_EQ(l.hint(), l.hints()[4]);
}

TEST(ShippedLevel1Tutorials, ZonesFireOnceForThePlayerOnly) {
    // One action on a fresh level, with the event counts, speeds and prompts it must leave behind.
    struct Case {
        const char* name;
        std::function<void(Lessons&)> act;
        std::vector<std::pair<const char*, size_t>> events;
        const char* speeds;
        bool walkPrompt;
        bool swipePrompt;
    };
    const Case cases[] = {
        {"the start zone entered twice reports once",
         [](Lessons& l) {
             // Out of the start zone and back in, without touching the end zone.
             l.placePlayer(kAway);
             l.placePlayer(kStart);
         },
         {{"Level1:Tutorial:MoveForward:Start", 1}, {"Level1:Tutorial:MoveForward:End", 0}},
         "walk 4, look 0 and 0",
         true,
         false},
        {"the neighbour in the end zone changes nothing",
         [](Lessons& l) {
             // A failed assertion leaves only the lambda; the checks after act still run.
             ASSERT_TRUE(l.him);
             // Placed while still inactive, so he is already inside the zone when he is switched
             // on.
             l.him->transform().setPosition(kWalkEnd);
             l.him->setActive(true);
             l.seconds(0.3f);
         },
         {{"Level1:Tutorial:MoveForward:End", 0}, {"Level1:Tutorial:SwipeOnScreen:Start", 0}},
         "walk 4, look 0 and 0",
         true,
         false},
        {"the end zone without the start zone still reports both",
         [](Lessons& l) {
             l.startZone->getComponent<Collider>()->setEnabled(false);
             l.walkPrompt->setActive(false);
             l.placePlayer(kWalkEnd);
         },
         {{"Level1:Tutorial:MoveForward:End", 1}, {"Level1:Tutorial:SwipeOnScreen:Start", 1}},
         "walk 0, look 500 and 0",
         false,
         true},
        {"the end zone entered twice reports once",
         [](Lessons& l) {
             l.placePlayer(kWalkEnd);
             // Leaves by the far side, where the gift is behind him. Seeing it would end the swipe
             // step and change the speeds and prompt expected here.
             l.player->transform().setPosition(kPast);
             l.seconds(0.2f);
             l.placePlayer(kWalkEnd);
         },
         {{"Level1:Tutorial:MoveForward:End", 1}, {"Level1:Tutorial:SwipeOnScreen:Start", 1}},
         "walk 0, look 500 and 0",
         false,
         true},
        {"another camera seeing the gift ends the swipe step, with no swipe",
         [](Lessons& l) {
             l.placePlayer(kWalkEnd);
             SceneObject& eye = l.world.createObject("Onlooker");
             // At the gift's x and 2.8 short of it in z, so once turned towards it this camera has
             // the gift straight ahead while the player's own view stays as it was.
             eye.transform().setPosition({2.0f, 1.5f, -10.0f});
             eye.transform().lookAt(kGift);
             eye.addComponent<Camera>();
             l.seconds(0.1f);
         },
         {{"Level1:Tutorial:SwipeOnScreen:End", 1}, {"Level1:Tutorial:Collection:Start", 1}},
         "walk 0, look 0 and 0",
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Loaded anew for each case, since events are counted over the whole log and a zone that
        // has reported does not report again.
        Lessons l;
        ASSERT_EQ(l.error, "");
        // The player stands in the start zone, so its event is already logged before the case
        // acts.
        l.seconds(0.2f);
        c.act(l);
        for (const auto& [event, times] : c.events)
            EXPECT_EQ(l.sent(event), times) << event;
        EXPECT_EQ(l.speeds(), c.speeds);
        EXPECT_EQ(l.walkPrompt->activeSelf(), c.walkPrompt);
        EXPECT_EQ(l.swipePrompt->activeSelf(), c.swipePrompt);
    }
}

TEST(ShippedLevel1Tutorials, TheRadarsDoorPointGoesOnceHeIsInAndTheWardrobeStaysOffIt) {
    Lessons l;
    ASSERT_EQ(l.error, "");
    SceneObject* door = l.inLevel("Props/RadarDoor");
    SceneObject* wardrobe = l.inLevel("House/Rooms/Bedroom/Wardrobe");
    ASSERT_TRUE(door && wardrobe);
    // The markers are looked up before he moves, because the door's object is switched off later
    // in the test.
    auto* doorPoint = door->getComponent<MiniMapMarker>();
    auto* wardrobePoint = wardrobe->getComponent<MiniMapMarker>();
    ASSERT_TRUE(doorPoint && wardrobePoint);
    EXPECT_TRUE(doorPoint->active);
    EXPECT_FALSE(wardrobePoint->active) << "cleared as it came on";
    // From the start at z -9.5 to a point inside. The door object itself must go off, not just its
    // marker's flag.
    l.placePlayer({0, 0, -4.6f});
    EXPECT_FALSE(door->activeSelf()) << "gone once the player is in";
}

}  // namespace
