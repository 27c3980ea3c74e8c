/*
 * Records the input fed to a world, reads the recording back and plays it into a fresh world,
 * where a second recorder writes it out again; equal files show that nothing was lost or added. A
 * recorder is attached before the first step, and its file is read only after finish() or after
 * the recorder has gone out of scope. The reactions staged for the neighbour travel beside the
 * input and are handed out after the step of their frame. The remaining tests give the reader
 * damaged text or unusable paths and check the error it returns.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/World.h"
#include "engine/runtime/FrameSystems.h"
#include "engine/ui/Input.h"
#include "engine/ui/UiSystem.h"
#include "support/TempDir.h"
#include "tools/replay/ReplayFile.h"
#include "tools/replay/ReplayPlayer.h"
#include "tools/replay/ReplayRecorder.h"

using engine::InputEvent;
using engine::Key;
using engine::Vec2;

namespace {

// Binary, so that comparing two recordings compares their exact bytes.
std::string slurp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

/// Feeds one frame's worth of every kind of event, some frames alike, some idle, a change of
/// time step and of screen size, as a window or a bot would.
void play(engine::World& world) {
    engine::Input& in = engine::Input::of(world);
    for (int frame = 0; frame < 12; ++frame) {
        if (frame == 0) {
            // These four events, in this order, are what the playback test expects to find in the
            // first frame.
            in.pointerDown({10.25f, 20.5f}, 1);
            in.pointerMove({11, 21});
            in.pointerUp({12, 22}, 1);
            in.keyDown(Key::W);
        }
        if (frame >= 2 && frame <= 5) in.touchMove(4, {100.125f, -3});  // alike: one line
        if (frame == 6) {
            // A third has no exact decimal form, so this position tests how numbers pass through
            // the text file.
            in.touchDown(4, {1.0f / 3, 2});
            in.touchUp(4, {5, 6});
            in.touchCancel(2);
            in.keyUp(Key::W);
        }
        if (frame == 8) world.system<engine::UiSystem>().setScreenSize({800, 600});
        // Frames 0 to 8 last a sixtieth of a second and frames 9 to 11 last 0.05 s, so the time
        // step changes once within the twelve.
        world.step(frame < 9 ? 1.0f / 60 : 0.05f);
    }
}

}  // namespace

// A run recorded, read back and played into a fresh world gives the same frames: recording the
// playback writes the same file, byte for byte, and what the window feeds meanwhile is dropped.
TEST(Replay, RecordedInputPlaysBackFrameForFrame) {
    TempDir dir;
    // Seed, level and survival are set to values that are checked after reading, while splash is
    // left alone and must read back false. The folder name holds a space, so it must not be cut at
    // the first blank.
    ReplayFile::Start start;
    start.seed = 77;
    start.level = 2;
    start.survival = true;
    start.contentDir = "/some content/folder";
    {
        engine::World world{engine::frameSystems()};
        ReplayRecorder recorder((dir / "a.replay").string(), start);
        std::string error;
        // Attached before any step, so the first frame is part of the recording.
        ASSERT_TRUE(recorder.attach(world, error)) << error;
        play(world);
        recorder.finish();
        EXPECT_EQ(recorder.frames(), 12u);
    }
    std::string error;
    const auto replay = ReplayFile::read(dir / "a.replay", error);
    ASSERT_TRUE(replay) << error;
    EXPECT_EQ(replay->frameCount, 12u);
    EXPECT_EQ(replay->start.seed, 77u);
    EXPECT_EQ(replay->start.level, 2);
    EXPECT_TRUE(replay->start.survival);
    EXPECT_FALSE(replay->start.splash);
    EXPECT_EQ(replay->start.contentDir, "/some content/folder");
    ASSERT_FALSE(replay->frames.empty());
    // A move and a key carry id 0, and a key has no position. The comparison below covers the
    // order as well as the values.
    const std::vector<InputEvent> first = {{InputEvent::Type::PointerDown, 1, {10.25f, 20.5f}},
                                           {InputEvent::Type::PointerMove, 0, {11, 21}},
                                           {InputEvent::Type::PointerUp, 1, {12, 22}},
                                           {InputEvent::Type::KeyDown, 0, {0, 0}, Key::W}};
    EXPECT_EQ(replay->frames[0].events, first);

    engine::World again{engine::frameSystems()};
    ReplayPlayer player(*replay);
    player.attach(again);
    // This recorder listens to the world being played into, so its file holds what the playback
    // fed. It gets the same start values, or the headers would differ.
    ReplayRecorder rerecord((dir / "b.replay").string(), start);
    ASSERT_TRUE(rerecord.attach(again, error)) << error;
    engine::Input& input = engine::Input::of(again);
    bool heldW = false;
    int frames = 0;
    do {
        // Fed before every step, including the last call, which plays no frame; Escape must still
        // not be held when the loop ends.
        input.keyDown(Key::Escape);  // the window's own input, which the replay overrides
        input.touchDown(9, {1, 1});
        // Read after the first step and before the second, because W goes up again in frame 6 and
        // could not be seen at the end.
        if (frames == 1) heldW = input.keyHeld(Key::W);
    } while (player.step(again) && ++frames < 100);
    rerecord.finish();
    EXPECT_EQ(frames, 12);
    EXPECT_TRUE(heldW) << "W went down in the first frame and stayed down";
    EXPECT_FALSE(input.keyHeld(Key::Escape));
    // Nothing else sets a size in this world, so it can only have come from the replay.
    EXPECT_EQ(again.system<engine::UiSystem>().screenSize(), Vec2(800, 600));
    EXPECT_EQ(slurp(dir / "b.replay"), slurp(dir / "a.replay"));
}

// The text is an owned string because many cases are put together from a shared header and a
// damaged tail.
struct DamagedCase {
    const char* what;
    std::string text;
    const char* message;  // part of the error, after the file's name
};

// Every damaged file is refused with its name, the line and what is wrong, never half read.
TEST(Replay, DamagedFilesAreRefusedNamingTheLine) {
    const std::string head = "tiptoe-replay 1\nseed 1\nlevel 1\nsurvival 0\nsplash 0\n";
    const std::string v2 = "tiptoe-replay 2\nseed 1\nlevel 1\nsurvival 0\nsplash 0\n";
    const std::string ok = head + "dt 0.016666668\nidle 3\nf td 1 640 360\nagain 2\nend 6\n";
    std::string error;
    const auto good = ReplayFile::parse(ok, "good.replay", error);
    // The undamaged text must be accepted first; otherwise the refusals below could come from the
    // header they share.
    ASSERT_TRUE(good) << error;
    EXPECT_EQ(good->frameCount, 6u);
    EXPECT_EQ(good->version, 1) << "a file of the first version still reads";

    // The loop runs up to and including the limit, which makes one event too many: 4097 where 4096
    // are allowed.
    const std::string events = [] {
        std::string f = "f";
        for (size_t i = 0; i <= ReplayFile::kMaxEventsPerFrame; ++i)
            f += " kd W";
        return f;
    }();
    const DamagedCase cases[] = {
        {"empty", "", "line 1: an empty file"},
        {"not a replay", "{ \"objects\": [] }\n", "line 1: not a replay"},
        {"bad version", "tiptoe-replay 3\n", "line 1: replay version \"3\" is not one"},
        {"react in a version 1 file", head + "dt 0.02\nidle 1\nreact IDLE\nend 1\n",
         "line 8: react is a line of version 2 replays; this file is version 1"},
        {"react of no state", v2 + "dt 0.02\nidle 1\nreact\nend 1\n",
         "line 8: react takes the name of one of the neighbour's animation states"},
        {"react of an unknown state", v2 + "dt 0.02\nidle 1\nreact Dance\nend 1\n",
         "line 8: react takes the name of one of the neighbour's animation states, not \"Dance\""},
        {"react of an absurd state", v2 + "dt 0.02\nidle 1\nreact " + std::string(100000, 'I'),
         "line 8: react takes the name of one of the neighbour's animation states, not \"III"},
        {"react before any frame", v2 + "dt 0.02\nreact IDLE\nend 0\n",
         "line 7: react must follow the frame it was staged in"},
        {"again across a react", v2 + "dt 0.02\nf kd W\nreact IDLE\nagain 2\nend 3\n",
         "line 9: again must follow a line of events"},
        {"truncated: no end line", ok.substr(0, ok.find("end")), "without its end line"},
        {"truncated mid-line", ok.substr(0, ok.find("360")), "line 8: event 1 (td) is cut short"},
        {"end counts other frames", head + "dt 0.02\nidle 3\nend 4\n",
         "line 8: the end line counts 4 frames, the file has 3"},
        {"absurd idle count", head + "dt 0.02\nidle 99999999999999\nend 1\n",
         "line 7: idle takes a count of frames"},
        {"absurd frame total", head + "dt 0.02\nidle 2000000000\nidle 2000000000\nend 0\n",
         "line 8: more than 2000000000 frames"},
        {"absurd events in a frame", head + "dt 0.02\n" + events + "\nend 1\n",
         "line 7: more than 4096 events in one frame"},
        {"absurd seed", "tiptoe-replay 1\nseed 99999999999\n", "line 2: seed takes a number"},
        {"level out of range", "tiptoe-replay 1\nlevel 100\n", "line 2: level takes a number"},
        {"frame before any dt", head + "idle 1\nend 1\n", "line 6: a frame before any dt line"},
        {"negative dt", head + "dt -1\n", "line 6: dt takes a time step"},
        {"position not a number", head + "dt 0.02\nf pm nan 3\nend 1\n",
         "line 7: event 1: a position in pixels"},
        {"unknown key", head + "dt 0.02\nf kd Banana\nend 1\n", "line 7: event 1: unknown key"},
        {"unknown event", head + "dt 0.02\nf zz 1\nend 1\n", "line 7: event 1: unknown event"},
        {"unknown line", head + "speed 3\n", "line 6: unknown line \"speed\""},
        {"header after frames", head + "dt 0.02\nidle 1\nseed 3\n",
         "line 8: seed must come before the frames"},
        {"again after idle", head + "dt 0.02\nidle 1\nagain 3\n",
         "line 8: again must follow a line of events"},
        {"a line too long", head + std::string(ReplayFile::kMaxLineBytes + 1, 'x'),
         "line 6: the line is longer than"},
        {"lines after the end", ok + "idle 1\n", "line 11: nothing may follow the end line"},
    };
    for (const DamagedCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(ReplayFile::parse(c.text, "bad.replay", error));
        // Searching backwards from position 0 can match only at the start, so the file's name must
        // open the message.
        EXPECT_EQ(error.rfind("bad.replay: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(Replay, FilesThatCannotBeReplaysAreRefusedUnread) {
    TempDir dir;
    std::string error;
    EXPECT_FALSE(ReplayFile::read(dir / "missing.replay", error));
    EXPECT_NE(error.find("missing.replay: cannot be opened"), std::string::npos) << error;
    // On Linux a directory can be opened like a file and fails only when read, so it needs a
    // refusal of its own.
    EXPECT_FALSE(ReplayFile::read(dir.path(), error));
    EXPECT_NE(error.find("a directory, not read as a replay"), std::string::npos) << error;
    // Sparse: no disk is spent, and the size alone refuses it.
    const auto huge = dir.write("huge.replay", "tiptoe-replay 1\n");
    // One byte over the limit. The first line is a proper replay header, so the refusal cannot be
    // due to the content.
    std::filesystem::resize_file(huge, ReplayFile::kMaxFileBytes + 1);
    EXPECT_FALSE(ReplayFile::read(huge, error));
    EXPECT_NE(error.find("huge.replay: larger than the 64 MiB a replay may hold"),
              std::string::npos)
        << error;
}

// The neighbour's reactions a bot stages (not input) are kept at the frames they were staged in,
// handed out in those frames on playback, once each; recording the playback with them writes the
// same file.
TEST(Replay, StagedReactionsPlayBackInTheirFrames) {
    TempDir dir;
    ReplayFile::Start start;
    start.level = 1;
    {
        // finish() is not called here: leaving this block must complete the file, end line
        // included, or the read below would refuse it.
        engine::World world{engine::frameSystems()};
        ReplayRecorder recorder((dir / "a.replay").string(), start);
        std::string error;
        ASSERT_TRUE(recorder.attach(world, error)) << error;
        recorder.react("IDLE");  // before any frame: there is none to stage it in
        for (int frame = 1; frame <= 8; ++frame) {
            // W is fed alike in frames 4 to 8, so the reactions after frame 5 fall inside a run of
            // like frames. An again line may not follow a react line, so the run has to start
            // afresh at frame 6.
            if (frame >= 4) engine::Input::of(world).keyDown(Key::W);
            world.step(1.0f / 60);
            // Called after the step, so the reaction belongs to the frame just finished, counting
            // from 1.
            if (frame == 3) recorder.react("IDLE");
            if (frame == 5) recorder.react("LookInMirror");
            if (frame == 5) recorder.react("PickGiftBox");
        }
    }
    std::string error;
    const auto replay = ReplayFile::read(dir / "a.replay", error);
    ASSERT_TRUE(replay) << error;
    EXPECT_EQ(replay->version, ReplayFile::kVersion);
    EXPECT_EQ(replay->frameCount, 8u);
    ASSERT_EQ(replay->reactions.size(), 3u);
    // Two reactions may share a frame, and they keep the order in which they were staged.
    const std::pair<uint64_t, std::string> expected[] = {
        {3, "IDLE"}, {5, "LookInMirror"}, {5, "PickGiftBox"}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(replay->reactions[i].frame, expected[i].first);
        EXPECT_EQ(replay->reactions[i].state, expected[i].second);
    }

    engine::World again{engine::frameSystems()};
    ReplayPlayer player(*replay);
    player.attach(again);
    ReplayRecorder rerecord((dir / "b.replay").string(), start);
    ASSERT_TRUE(rerecord.attach(again, error)) << error;
    std::vector<std::pair<uint64_t, std::string>> handed;
    // Each step is followed by taking out all the reactions of that frame: after the fifth come
    // LookInMirror, PickGiftBox and then null. They are recorded before the next step, or the
    // second file would put them in a later frame.
    while (player.step(again))
        while (const ReplayFile::Reaction* r = player.nextReaction()) {
            handed.emplace_back(player.played(), r->state);
            rerecord.react(r->state);
        }
    rerecord.finish();
    const std::vector<std::pair<uint64_t, std::string>> all(std::begin(expected),
                                                            std::end(expected));
    // Equal lists show that each reaction came once, in its own frame and in order.
    EXPECT_EQ(handed, all);
    EXPECT_EQ(slurp(dir / "b.replay"), slurp(dir / "a.replay"));
}
