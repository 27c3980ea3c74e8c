// The small companions of the pranks: the rats and where they stop, the prop passed into the
// neighbour's hand, his line at a spot of his route, and the gift-box hand-over.
#include <gtest/gtest.h>

#include <string>

#include "NeighbourLevel.h"
#include "ai/DialogueOnWayPoint.h"
#include "ai/EnableObjectOnNeighbor.h"
#include "ai/RatAnimController.h"
#include "ai/RedirectOn.h"
#include "ai/RedirectRats.h"
#include "engine/anim/AnimationData.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/BoxCollider.h"

using namespace engine;

namespace {

BoxCollider& volume(SceneObject& o, const Vec3& size) {
    auto& box = o.addComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = size;
    box.center = {0, size.y / 2, 0};
    return box;
}

std::shared_ptr<const AnimationData> ratAnimation() {
    std::string error;
    auto data = AnimationData::parse(
        R"({"parameters": [{"name": "State", "type": "int"}], "entry": "Idle",
            "states": [{"name": "Idle", "clip": "idle"}],
            "clips": [{"name": "idle", "length": 1, "loop": true}]})",
        "rat animation", error);
    EXPECT_TRUE(data) << error;
    return data;
}

// Five rats: 0, 2 and 4 run to the first destination and 1 and 3 to the second, a second after
// the component comes on; those reaching the stop volume on the way to the first stop there.
TEST(RedirectRats, EvenRatsToTheFirstOddToTheSecondAndTheVolumeStopsThem) {
    NeighbourLevel level;
    World& world = level.world;
    SceneObject& des1 = world.createObject("Des1");
    des1.transform().setPosition({6, 0, -6});
    SceneObject& des2 = world.createObject("Des2");
    des2.transform().setPosition({-4, 0, -6});
    SceneObject& stop = world.createObject("Stop");
    stop.transform().setPosition({4, 0, -6});
    volume(stop, {1, 1, 6}).setEnabled(true);
    stop.addComponent<RatAnimController>();

    SceneObject& holder = world.createObject("Rats");
    holder.setActive(false);
    auto& rats = holder.addComponent<RedirectRats>();
    rats.Des1 = &des1;
    rats.Des2 = &des2;
    std::vector<SceneObject*> rat;
    for (int i = 0; i < 5; ++i) {
        SceneObject& r = world.createObject("Rat" + std::to_string(i));
        r.setTag("rat");
        r.transform().setPosition({-2.0f + i, 0, -10.5f + 0.5f * (i % 2)});
        r.addComponent<NavAgent>().speed = 3;
        auto& body = r.addComponent<BoxCollider>();
        body.size = {0.2f, 0.2f, 0.2f};
        body.center = {0, 0.1f, 0};
        r.addComponent<Animator>().setData(ratAnimation());
        rat.push_back(&r);
        rats.Rats.push_back(&r);
    }
    holder.setActive(true);
    auto state = [&](int i) { return rat[i]->getComponent<Animator>()->getInteger("State"); };
    auto agent = [&](int i) { return rat[i]->getComponent<NavAgent>(); };

    level.seconds(0.9f);
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(agent(i)->hasPath()) << i;
        EXPECT_EQ(state(i), 0) << i;
    }
    level.seconds(0.2f);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const Vec3 to = (i % 2 == 0 ? des1 : des2).transform().position();
        EXPECT_LT(glm::distance(agent(i)->destination(), to), 1e-4f);
        EXPECT_EQ(state(i), 1);
    }
    level.seconds(6);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const Vec3 at = rat[i]->transform().position();
        if (i % 2 == 0) {
            EXPECT_EQ(state(i), 0) << "stopped at the volume";
            EXPECT_FALSE(agent(i)->hasPath());
            EXPECT_LT(at.x, 4) << "where it stopped, short of its destination";
            EXPECT_GT(at.x, 3);
        } else {
            EXPECT_EQ(state(i), 1);
            EXPECT_LT(glm::distance(at, des2.transform().position()), 0.3f);
        }
    }
}

size_t startsOf(World& world, const AudioSource& s) {
    size_t n = 0;
    for (const auto& started : world.system<AudioSystem>().silentBackend().started())
        n += started.clip == s.clip() ? 1 : 0;
    return n;
}

// Moves the neighbour (agent off) to `at` for a few frames, so his capsule enters what is there.
void visit(NeighbourLevel& level, const Vec3& at) {
    level.agent->setEnabled(false);
    level.neighbour->transform().setPosition(at);
    level.seconds(0.1f);
}

// Every pass of his plays the line, `TimeToStart` seconds after he walks in; the player walking
// in plays nothing.
TEST(DialogueOnWayPoint, EveryPassPlaysTheLineAfterItsDelay) {
    NeighbourLevel level;
    SceneObject& spot = level.world.createObject("Spot");
    spot.transform().setPosition({0, 0, -4});
    volume(spot, {1.5f, 2, 1.5f});
    auto& line = level.world.createObject("Line").addComponent<AudioSource>();
    line.setClip(AudioClip::silence(1));
    auto& dialogue = spot.addComponent<DialogueOnWayPoint>();
    dialogue.Dialogue = &line;
    dialogue.TimeToStart = 0.5f;

    level.placePlayer({0, 0, -4});
    level.seconds(1);
    EXPECT_EQ(startsOf(level.world, line), 0u);
    level.placePlayer(NeighbourLevel::kPlayerStart);
    for (size_t pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass);
        visit(level, {0, 0, -4});
        visit(level, {-8, 0, -8});
        EXPECT_EQ(startsOf(level.world, line), pass - 1);
        level.seconds(0.35f);
        EXPECT_EQ(startsOf(level.world, line), pass);
    }
}

// His hand reaching the prop shows the copy he holds and hides the prop, or its parent; the
// extra object goes too when set. His body reaching it does nothing.
TEST(EnableObjectOnNeighbor, TheHandTakesThePropOverFromTheTable) {
    struct Case {
        bool disableParent;
        bool extra;
    };
    for (const Case c : {Case{false, false}, Case{true, false}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << c.disableParent << c.extra);
        NeighbourLevel level;
        World& world = level.world;
        SceneObject& hand = level.body->createChild("Hand");
        hand.setTag("EnemyHand");
        hand.transform().setLocalPosition({0, 3, 0});  // held up out of reach of the prop
        auto& handBox = hand.addComponent<BoxCollider>();
        handBox.isTrigger = true;
        handBox.size = {0.2f, 0.2f, 0.2f};
        SceneObject& held = world.createObject("HeldGift");
        held.setTag("HeldGift");
        SceneObject& copy = held.createChild("Copy");
        copy.setActive(false);
        SceneObject& other = held.createChild("Other");
        other.setActive(false);
        SceneObject& table = world.createObject("Table");
        table.transform().setPosition({0, 0, -4});
        SceneObject& prop = table.createChild("Prop");
        volume(prop, {1, 0.8f, 1}).center = {0, 1, 0};  // from 0.6 to 1.4 above the floor
        SceneObject& ribbon = world.createObject("Ribbon");
        auto& pass = prop.addComponent<EnableObjectOnNeighbor>();
        pass.Tag = "HeldGift";
        pass.DisableParent = c.disableParent;
        pass.DisableObject = c.extra ? &ribbon : nullptr;

        visit(level, {0, 0, -4});
        EXPECT_FALSE(copy.activeSelf()) << "his body is no hand";
        EXPECT_TRUE(prop.activeSelf());
        hand.transform().setLocalPosition({0, 1, 0});
        level.seconds(0.1f);
        EXPECT_TRUE(copy.activeSelf());
        EXPECT_FALSE(other.activeSelf()) << "the first child only";
        EXPECT_FALSE(prop.activeInHierarchy());
        EXPECT_EQ(table.activeSelf(), !c.disableParent);
        EXPECT_EQ(prop.activeSelf(), c.disableParent) << "its parent goes instead";
        EXPECT_EQ(ribbon.activeSelf(), !c.extra);
    }
}

bool faces(const SceneObject& cam, const SceneObject& point) {
    const Vec3 to = glm::normalize(point.transform().position() - cam.transform().position());
    return glm::dot(cam.transform().forward(), to) > 0.999f;
}

// Enabled, it shows the hint and turns the player's view to its point over a second; the
// player walking in loses control and looks at the gift while the neighbour is put at the new
// place, switched on with his agent; the hand-over happens once.
TEST(RedirectOn, HandsTheGiftOverWhenThePlayerWalksIn) {
    NeighbourLevel level;
    World& world = level.world;
    SceneObject& hint = world.createObject("Hand");
    hint.setActive(false);
    SceneObject& place = world.createObject("NewPlace");
    place.transform().setPosition({4, 0, -6});
    place.setActive(false);
    SceneObject& point = world.createObject("Point");
    point.transform().setPosition({-4, 1.6f, 9});
    SceneObject& gift = world.createObject("GiftBox");
    gift.transform().setPosition({-9, 1, 5});
    SceneObject& zone = world.createObject("Zone");
    zone.setActive(false);
    zone.transform().setPosition({-6, 0, 8});
    volume(zone, {1.5f, 2, 1.5f});
    auto& on = zone.addComponent<RedirectOn>();
    on.handUI = &hint;
    on.targetObj = &place;
    on.Point = &point;
    on.GiftBox = &gift;
    level.agent->setEnabled(false);

    zone.setActive(true);
    EXPECT_TRUE(hint.activeSelf());
    EXPECT_FALSE(faces(*level.playerCam, point));
    level.seconds(1.05f);
    EXPECT_TRUE(faces(*level.playerCam, point));
    EXPECT_FALSE(place.activeSelf());

    level.placePlayer({-6, 0, 8});
    level.seconds(0.1f);
    EXPECT_FALSE(hint.activeSelf());
    EXPECT_TRUE(place.activeSelf());
    EXPECT_FALSE(level.movement->enabled()) << "the player lost control";
    EXPECT_FALSE(zone.activeSelf()) << "once";
    EXPECT_TRUE(level.agent->enabled());
    const Vec3 at = level.neighbour->transform().position();
    EXPECT_LT(glm::length(Vec2(at.x - 4, at.z + 6)), 0.05f);
    level.seconds(1.05f);
    EXPECT_TRUE(faces(*level.playerCam, gift));
}

}  // namespace
