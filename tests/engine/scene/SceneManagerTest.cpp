/*
 * Checks how scenes replace each other, by a plain load or one built in the background. A load
 * call only makes a request; stepping the world carries it out, so the tests alternate between
 * requesting, stepping and looking up objects by name. Markers in the scene files record where
 * they were constructed and when they woke or were destroyed. Each test makes a fresh fixture,
 * which also clears the records shared by the file.
 */
#include "engine/runtime/FrameSystems.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "engine/core/World.h"
#include "engine/data/ContentDir.h"
#include "engine/data/Registry.h"
#include "support/Journal.h"

using namespace engine;

namespace {

Journal journal;
// Guards the list below, since a background load constructs markers on a worker thread while the
// test thread may be reading.
std::mutex madeOnMutex;
std::vector<std::thread::id> madeOn;  // threads that constructed markers

// Records its lifecycle, and the thread of its construction and of its awake.
class Marker : public Component {
public:
    Marker() {
        std::lock_guard lock(madeOnMutex);
        madeOn.push_back(std::this_thread::get_id());
    }
    void awake() override {
        // Kept apart from the constructing thread, because a background load builds on one thread
        // and wakes its objects on another.
        awakeOn = std::this_thread::get_id();
        journal.add(object().name() + ".awake");
    }
    void onDestroy() override { journal.add(object().name() + ".onDestroy"); }
    std::thread::id awakeOn;
};

struct Scenes {
    // Runs after the members declared further down are initialised, so the world and the content
    // folder are ready. The marker type has to be registered under the name the scene files use
    // before any of them is loaded.
    Scenes() {
        world.registry().add<Marker>("TestMarker");
        journal.clear();
        madeOn.clear();
        // Keeper is marked to survive a load, while MenuRoot has to go with its scene.
        content.write("scenes/Menu.json", R"({ "objects": [
          { "name": "MenuRoot", "components": [ { "type": "TestMarker" } ] },
          { "name": "Keeper", "survivesLoad": true, "components": [ { "type": "TestMarker" } ] }
        ] })");
        // Holds two markers, one on a child, so building it once adds exactly two entries to the
        // thread list.
        content.write("scenes/Game.json", R"({ "objects": [
          { "name": "GameRoot", "components": [ { "type": "TestMarker" } ],
            "children": [ { "name": "Level", "components": [ { "type": "TestMarker" } ] } ] }
        ] })");
        // Markers declare no "speed", so the loader has to reject this file, naming the path to
        // that field.
        content.write("scenes/Broken.json", R"({ "objects": [
          { "name": "Half", "components": [ { "type": "TestMarker", "speed": 1 } ] } ] })");
    }
    /// Steps frames until `done` holds, waiting for a worker thread between frames.
    template <class F>
    bool stepUntil(F done) {
        // Gives up after 5000 frames, at least 5 s of sleeping, so a stuck load fails the test
        // instead of hanging it. The condition is evaluated once more for the return value, so one
        // with side effects runs an extra time.
        for (int i = 0; i < 5000 && !done(); ++i) {
            world.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // Has to come first: the content folder and the scene manager reference are both taken from
    // it.
    World world{frameSystems()};
    ContentDir content{world.assets()};
    SceneManager& scenes = world.system<SceneManager>();
};

TEST(SceneManager, LoadAtFrameEndReplacesTheSceneAndKeepsSurvivors) {
    Scenes t;
    t.scenes.loadScene("Menu");
    EXPECT_EQ(t.world.find("MenuRoot"), nullptr) << "nothing before the frame ends";
    t.world.step();
    ASSERT_NE(t.world.find("MenuRoot"), nullptr);
    SceneObject* keeper = t.world.find("Keeper");
    ASSERT_NE(keeper, nullptr);
    EXPECT_EQ(t.scenes.currentSceneName(), "Menu");

    t.scenes.loadScene("Game");
    EXPECT_NE(t.world.find("MenuRoot"), nullptr);
    EXPECT_EQ(t.scenes.currentSceneName(), "Menu");
    journal.clear();
    t.world.step();

    EXPECT_EQ(t.world.find("MenuRoot"), nullptr);
    EXPECT_NE(t.world.find("GameRoot"), nullptr);
    // Compares addresses: the survivor has to be the same object, not a copy loaded again.
    EXPECT_EQ(t.world.find("Keeper"), keeper);
    EXPECT_FALSE(journal.has("Keeper.onDestroy"));
    EXPECT_LT(journal.at("MenuRoot.onDestroy"), journal.at("GameRoot.awake"))
        << "the old scene goes before the new one wakes";
    EXPECT_EQ(t.scenes.currentSceneName(), "Game");
}

// Runs each failure both ways, since a plain and a background load have to leave the world equally
// untouched and report the same message.
TEST(SceneManager, FailedLoadKeepsTheOldSceneAndLogsTheLoaderMessage) {
    struct Case {
        const char* scene;
        bool async;
        const char* expected;
    };
    const Case cases[] = {
        {"Broken", false, "scenes/Broken.json: /objects/0/components/0/speed"},
        {"Broken", true, "scenes/Broken.json: /objects/0/components/0/speed"},
        {"Nowhere", false, "Nowhere.json: cannot be opened (No such file or directory)"},
        {"Nowhere", true, "Nowhere.json: cannot be opened (No such file or directory)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + (c.async ? " async" : ""));
        Scenes t;
        t.scenes.loadScene("Menu");
        t.world.step();
        SceneObject* menu = t.world.find("MenuRoot");
        // The count exposes objects left over from a half-built scene, which looking up MenuRoot
        // alone would miss.
        const size_t live = t.world.liveObjects().size();
        journal.clear();

        if (c.async) {
            auto op = t.scenes.loadSceneAsync(c.scene);
            ASSERT_TRUE(t.stepUntil([&] { return op->isDone(); }));
            // A background load reports through its operation as well as through the log, which is
            // checked for both kinds below.
            EXPECT_NE(op->error().find(c.expected), std::string::npos) << op->error();
        } else {
            t.scenes.loadScene(c.scene);
            t.world.step();
        }
        EXPECT_TRUE(t.world.log().contains(c.expected));
        EXPECT_EQ(t.world.find("MenuRoot"), menu);
        EXPECT_EQ(t.world.liveObjects().size(), live);
        // An empty journal means that nothing of the old scene was destroyed and nothing of the
        // failed one woke.
        EXPECT_TRUE(journal.lines.empty());
        EXPECT_EQ(t.scenes.currentSceneName(), "Menu");
    }
}

TEST(SceneManager, BackgroundLoadBuildsOffThreadAndActivatesOnlyWhenAllowed) {
    Scenes t;
    t.scenes.loadScene("Menu");
    t.world.step();
    SceneObject* keeper = t.world.find("Keeper");
    // Forgets the Menu markers, so the list will hold only those built for Game.
    madeOn.clear();

    auto op = t.scenes.loadSceneAsync("Game");
    // Set before the first step; otherwise the load could finish and activate before the hold
    // applies.
    op->setAllowSceneActivation(false);
    std::vector<float> seen;
    ASSERT_TRUE(t.stepUntil([&] {
        seen.push_back(op->progress());
        // 0.9 is where a load that is built but not yet activated rests; the remaining step to 1
        // is the activation.
        return op->progress() >= 0.9f;
    }));
    for (size_t i = 1; i < seen.size(); ++i)
        EXPECT_LE(seen[i - 1], seen[i]) << "progress never goes back";

    // Built, but held: the old scene runs on.
    t.world.runFrames(5);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_NE(t.world.find("MenuRoot"), nullptr);
    EXPECT_EQ(t.world.find("GameRoot", true), nullptr);
    EXPECT_EQ(t.scenes.currentSceneName(), "Menu");
    {
        std::lock_guard lock(madeOnMutex);
        // One marker each for GameRoot and Level. Checked with an assert because the next line
        // reads the first entry.
        ASSERT_EQ(madeOn.size(), 2u);
        EXPECT_NE(madeOn[0], std::this_thread::get_id()) << "built on a worker thread";
    }

    op->setAllowSceneActivation(true);
    // One step is enough, as the scene is already built and only has to be activated.
    t.world.step();
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_TRUE(op->error().empty());
    SceneObject* game = t.world.find("GameRoot");
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getComponent<Marker>()->awakeOn, std::this_thread::get_id())
        << "activated on the main thread";
    EXPECT_EQ(t.world.find("MenuRoot"), nullptr);
    EXPECT_EQ(t.world.find("Keeper"), keeper);
    EXPECT_EQ(t.scenes.currentSceneName(), "Game");
}

// Lockstep: the frame that starts a background load ends with it built, whatever the worker's
// speed, and no frame reads the worker's own progress; activation is still held until allowed.
TEST(SceneManager, LockstepBuildsABackgroundLoadByTheEndOfItsFrame) {
    Scenes t;
    t.scenes.setLockstep(true);
    t.scenes.loadScene("Menu");
    t.world.step();
    auto op = t.scenes.loadSceneAsync("Game");
    op->setAllowSceneActivation(false);
    EXPECT_FLOAT_EQ(op->progress(), 0.0f) << "before its frame ends";
    // A single step instead of polling: in lockstep the frame waits for the worker, so the result
    // does not depend on timing.
    t.world.step();
    EXPECT_FLOAT_EQ(op->progress(), 0.9f) << "built by the end of the frame that started it";
    EXPECT_EQ(t.scenes.currentSceneName(), "Menu");
    op->setAllowSceneActivation(true);
    t.world.step();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(t.scenes.currentSceneName(), "Game");
}

TEST(SceneManager, PlainLoadSupersedesAHeldBackgroundLoad) {
    Scenes t;
    auto held = t.scenes.loadSceneAsync("Game");
    held->setAllowSceneActivation(false);
    // Requested while the background load is still held. The plain load wins, and the held
    // operation ends as done with an error instead of waiting forever.
    t.scenes.loadScene("Menu");
    t.world.step();
    EXPECT_TRUE(held->isDone());
    EXPECT_FALSE(held->error().empty());
    EXPECT_EQ(t.scenes.currentSceneName(), "Menu");

    // A later background load is not held back by the dropped one.
    auto next = t.scenes.loadSceneAsync("Game");
    ASSERT_TRUE(t.stepUntil([&] { return next->isDone(); }));
    EXPECT_NE(t.world.find("GameRoot"), nullptr);
    // Allowing the dropped load this late must do nothing.
    held->setAllowSceneActivation(true);
    t.world.runFrames(2);
    // Counts by the default tag to catch every object: two from Game plus the survivor from Menu.
    // A second set of Game objects would raise the count.
    EXPECT_EQ(t.world.findAllWithTag("Untagged").size(), 3u) << "GameRoot, Level and Keeper";
}

}  // namespace
