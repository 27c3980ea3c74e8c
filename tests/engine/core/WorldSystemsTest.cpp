/*
 * Checks how a world makes and runs its systems, and what worlds share. Systems are made together
 * with the world from a list, then run phase by phase in list order; a journal records both. A
 * world made alone gets its own engine, registry, assets and store, while worlds given the same
 * engine use that engine's store and registry.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/SystemList.h"
#include "engine/core/World.h"
#include "engine/core/WorldSystem.h"
#include "engine/store/KeyValueStore.h"
#include "support/Journal.h"

using namespace engine;

namespace {

Journal journal;

// Writes "<name> <phase>" for every phase of the frame it is stepped in.
template <char Name>
class Phases : public WorldSystem {
public:
    // The template letter makes each instance a type of its own, so one class body can stand for
    // several entries in a list of types.
    explicit Phases(World& w) : WorldSystem(w) { journal.add(std::string(1, Name) + " made"); }
    void beginFrame(float) override { note("begin"); }
    void fixedStep(float) override { note("fixed"); }
    void advance(float) override { note("advance"); }
    void render() override { note("render"); }

private:
    void note(const char* phase) { journal.add(std::string(1, Name) + " " + phase); }
};
using A = Phases<'a'>;
using B = Phases<'b'>;
using C = Phases<'c'>;

TEST(WorldSystems, AreMadeWithTheWorldAndRunInListOrderInEveryPhase) {
    journal.clear();
    // The second A is ignored and the first keeps its place, which gives the order c, a, b.
    World world(SystemList().add<C>().add<A>().add<B>().add<A>());
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"c made", "a made", "b made"}))
        << "all made with the world, a type listed twice once";
    journal.clear();
    // Fixed step and frame are both 0.02 s, so the frame holds exactly one fixed phase. Each phase
    // goes through all the systems before the next begins.
    world.time().setFixedDeltaTime(0.02f);
    world.step(0.02f);
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"c begin", "a begin", "b begin", "c fixed", "a fixed",
                                        "b fixed", "c advance", "a advance", "b advance",
                                        "c render", "a render", "b render"}));
}

TEST(WorldSystems, OneNotListedIsNeverMadeOnDemand) {
    World world(SystemList().add<A>());
    EXPECT_NE(world.findSystem<A>(), nullptr);
    EXPECT_EQ(world.findSystem<B>(), nullptr);
    // The two lookups differ on a missing system: findSystem returns null, system throws.
    EXPECT_THROW(world.system<B>(), std::logic_error);
    EXPECT_EQ(world.findSystem<B>(), nullptr) << "asking did not make it";
}

TEST(WorldSystems, WorldsMadeOnTheirOwnShareNothing) {
    World first;
    World second;
    EXPECT_NE(&first.engine(), &second.engine());
    EXPECT_NE(&first.registry(), &second.registry());
    EXPECT_NE(&first.assets(), &second.assets());
    first.assets().setRoot("first");
    EXPECT_NE(second.assets().root(), "first");
    first.store().setInt("Level", 4);
    // The second argument is the fallback for a key that is not set, so 1 means the 4 stored in
    // the other world did not get across.
    EXPECT_EQ(second.store().getInt("Level", 1), 1);
}

TEST(WorldSystems, WorldsOfOneEngineShareItsStore) {
    Engine engine;
    {
        // The inner scope destroys this world before the next is made, so the value can only have
        // lasted in the engine, which outlives both.
        World scene(engine);
        scene.store().setInt("Level", 4);
    }
    World next(engine);
    EXPECT_EQ(next.store().getInt("Level", 1), 4);
    EXPECT_EQ(&next.registry(), &engine.registry());
}

}  // namespace
