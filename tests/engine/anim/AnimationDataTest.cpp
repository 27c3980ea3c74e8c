/*
 * Covers animation files from three sides: what a good file yields, how values between keys are
 * sampled, and what a bad file reports. The good file is the project's own sample. The bad ones
 * are mostly made by withState, which puts a faulty piece into a valid skeleton, and are written
 * to a temporary directory so that they go through the same loadAsset call. Parsed data refers to
 * its parts by index, so the checks look a name up first and then index the matching list.
 */
#include "engine/anim/AnimationData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/LoadError.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

// A function that returns a value cannot use ASSERT, so a failed load is only noted here and the
// caller must check the pointer before using it.
std::shared_ptr<AnimationData> loadSample() {
    std::string error;
    auto data = AnimationData::loadAsset(
        std::string(TIPTOE_SOURCE_DIR) + "/content/anim/sample.json", error);
    EXPECT_TRUE(data) << error;
    return data;
}

// A valid file with one replaceable piece, so each malformed case differs in one place only.
std::string withState(const std::string& state, const std::string& extraClip = "") {
    // The given state lands at index 1, after "A", and an extra clip at clips[1]; the indices in
    // the expected messages rely on that. extraClip has to bring its own leading comma.
    return R"({"parameters": [{"name": "Anim", "type": "int"}, {"name": "Go", "type": "trigger"}],
              "entry": "A",
              "clips": [{"name": "a", "length": 1})" +
           extraClip + R"(],
              "states": [{"name": "A", "clip": "a"}, )" +
           state + "]}";
}

}  // namespace

TEST(AnimationData, ReadsTheSampleFile) {
    auto data = loadSample();
    ASSERT_TRUE(data);

    ASSERT_EQ(data->parameters().size(), 4u);
    // The find functions return -1 for an unknown name. Cast to size_t that would index far past
    // the end, so these lookups rely on the sample having the names.
    const auto& anim = data->parameters()[static_cast<size_t>(data->findParameter("Anim"))];
    EXPECT_EQ(anim.type, AnimationData::ParamType::Int);
    const auto& pace = data->parameters()[static_cast<size_t>(data->findParameter("Pace"))];
    EXPECT_EQ(pace.type, AnimationData::ParamType::Float);
    EXPECT_FLOAT_EQ(pace.initial.f, 1.0f);
    EXPECT_EQ(data->parameters()[static_cast<size_t>(data->findParameter("Attack"))].type,
              AnimationData::ParamType::Trigger);
    EXPECT_EQ(data->findParameter("Missing"), -1);

    EXPECT_EQ(data->states()[static_cast<size_t>(data->entry())].name, "Idle");
    const auto& attack = data->states()[static_cast<size_t>(data->findState("Attack"))];
    EXPECT_FALSE(attack.interruptible);
    ASSERT_EQ(attack.transitions.size(), 1u);
    EXPECT_FLOAT_EQ(attack.transitions[0].exitTime, 1.0f);
    EXPECT_EQ(attack.transitions[0].target, data->findState("Idle"));
    ASSERT_EQ(data->anyState().size(), 4u);
    EXPECT_EQ(data->anyState()[2].conditions[0].compare, AnimationData::Compare::Equals);
    EXPECT_EQ(data->anyState()[2].conditions[0].value.i, 1);

    // Events come sorted by time whatever their order in the file.
    const auto& walk = data->clips()[static_cast<size_t>(data->findClip("walk"))];
    ASSERT_EQ(walk.events.size(), 3u);
    EXPECT_EQ(walk.events[0].op, "Step");
    // The argument is a variant, and std::get throws if it holds another type, so this checks the
    // type along with the value.
    EXPECT_EQ(std::get<std::string>(walk.events[0].arg), "left");
    EXPECT_FLOAT_EQ(walk.events[1].time, 0.25f);
    EXPECT_EQ(walk.events[2].op, "LoopEnd");
    // An event without an argument holds monostate, which keeps it apart from one that passes 0 or
    // an empty string.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(walk.events[2].arg));
    const auto& work = data->clips()[static_cast<size_t>(data->findClip("work"))];
    EXPECT_FLOAT_EQ(std::get<float>(work.events[0].arg), 0.5f);
    EXPECT_FALSE(work.loop);

    // Euler degrees and [x, y, z, w] quaternions both end up as rotations.
    const Quat workEnd = work.tracks[0].rotation.back().value;
    EXPECT_NEAR(eulerFromQuat(workEnd).x, 40.0f, 1e-3f);
    const auto& attackClip = data->clips()[static_cast<size_t>(data->findClip("attack"))];
    EXPECT_NEAR(eulerFromQuat(attackClip.tracks[0].rotation.back().value).x, 90.0f, 1e-2f);

    // "Body" is used by two clips but resolved once.
    EXPECT_EQ(std::count(data->paths().begin(), data->paths().end(), "Body"), 1);
    ASSERT_EQ(data->bones().size(), 1u);
    // A bone stores an index into paths() rather than its own text.
    EXPECT_EQ(data->paths()[static_cast<size_t>(data->bones()[0].path)], "Body/Head");
}

TEST(AnimationData, SamplesKeysLinearlyAndHoldsTheEnds) {
    // Uneven spacing, so a wrong pair of keys gives a wrong value.
    const std::vector<AnimationData::Key<Vec3>> keys = {
        {0.5f, {0, 0, 0}}, {1.0f, {10, 0, 0}}, {3.0f, {10, 20, 0}}};
    struct Case {
        float time;
        Vec3 expected;
    };
    // Worked through for 1.5 s: it lies between the keys at 1 and 3, a quarter of the way, so y is
    // a quarter of 20, which is 5. 0 s and 9 s lie outside the keys and take the first and last
    // value, and 1 s falls exactly on a key.
    const Case cases[] = {{0.0f, {0, 0, 0}},  {0.75f, {5, 0, 0}},  {1.0f, {10, 0, 0}},
                          {1.5f, {10, 5, 0}}, {2.5f, {10, 15, 0}}, {9.0f, {10, 20, 0}}};
    for (const Case& c : cases) {
        const Vec3 v = AnimationData::sample(keys, c.time);
        EXPECT_NEAR(glm::length(v - c.expected), 0, 1e-5f) << "at " << c.time;
    }
    const std::vector<AnimationData::Key<Quat>> turn = {{0, quatFromEuler({0, 0, 0})},
                                                        {2, quatFromEuler({0, 90, 0})}};
    EXPECT_NEAR(eulerFromQuat(AnimationData::sample(turn, 1)).y, 45.0f, 1e-3f);
    // The quarter point tells more than the middle: blending the quaternions' components and
    // normalising would also give 45 degrees halfway, but only about 21.6 here.
    EXPECT_NEAR(eulerFromQuat(AnimationData::sample(turn, 0.5f)).y, 22.5f, 1e-3f);
}

TEST(AnimationData, MalformedFilesReportTheFileAndTheProblem) {
    struct Case {
        std::string text;
        // The part of the message that matters. The file's path in front of it is checked
        // separately in the loop below.
        std::string problem;
    };
    // Some cases rest on small details. Exit times count clip lengths, so 2 needs a second pass
    // that the non-looping clip 'a' does not make. Two keys at 0.5 show that equal times are
    // refused as well as falling ones, since they leave no span to interpolate over. The key
    // 'transitons' is misspelt on purpose: an unknown key is an error, not something to skip. The
    // last case has a key of 1048576 letters, of which the message quotes 80.
    const Case cases[] = {
        {"{\"states\": [\n  {\"name\": \"A\",, }]}", "parse error at line 2"},
        {withState(R"({"name": "B", "clip": "nope"})"), "states[1].clip: unknown clip 'nope'"},
        {withState(R"({"name": "A", "clip": "a"})"), "state 'A' is declared twice"},
        {withState(R"({"name": "B", "clip": "a", "transitions": [{"to": "C", "exitTime": 1}]})"),
         "states[1].transitions[0].to: unknown state 'C'"},
        {withState(R"({"name": "B", "clip": "a", "transitions": [{"to": "A"}]})"),
         "a transition needs a condition or an exit time"},
        {withState(R"({"name": "B", "clip": "a", "transitions": [{"to": "A", "exitTime": 2}]})"),
         "exit time 2 is never reached: clip 'a' does not loop"},
        {withState(R"({"name": "B", "clip": "a", "transitions": [{"to": "A", "conditions":
            [{"param": "Speed", "op": "greater", "value": 1}]}]})"),
         "unknown parameter 'Speed'"},
        {withState(R"({"name": "B", "clip": "a", "transitions": [{"to": "A", "conditions":
            [{"param": "Anim", "op": "above", "value": 1}]}]})"),
         "op 'above' for int parameter 'Anim' (equals, notEquals, greater, less)"},
        {withState(R"({"name": "B", "clip": "a", "transitions": [{"to": "A", "conditions":
            [{"param": "Anim", "op": "equals", "value": 1.5}]}]})"),
         "conditions[0].value: expected an integer"},
        {withState(R"({"name": "B", "clip": "a", "transitions": [{"to": "A", "conditions":
            [{"param": "Go", "value": true}]}]})"),
         "trigger 'Go' takes no 'op' or 'value'"},
        {withState(R"({"name": "B", "clip": "a", "transitons": []})"),
         "states[1]: unknown key 'transitons'"},
        {withState(R"({"name": "B", "clip": "b"})", R"(, {"name": "b", "length": 0})"),
         "clips[1].length: a clip's length must be above 0"},
        {withState(R"({"name": "B", "clip": "b"})",
                   R"(, {"name": "b", "length": 1, "tracks": [{"path": "Lid", "position":
                     [{"time": 0.5, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 1, 0]}]}]})"),
         "clips[1].tracks[0].position[1].time: key times must increase"},
        {withState(R"({"name": "B", "clip": "b"})",
                   R"(, {"name": "b", "length": 1, "tracks": [{"path": "Lid", "rotation":
                     [{"time": 0, "value": [0, 0]}]}]})"),
         "expected Euler degrees [x, y, z] or a quaternion [x, y, z, w]"},
        {withState(R"({"name": "B", "clip": "b"})",
                   R"(, {"name": "b", "length": 1, "events": [{"time": 1.5, "op": "Hit"}]})"),
         "clips[1].events[0].time: time 1.5 is outside the clip"},
        {withState(R"({"name": "B", "clip": "b"})",
                   R"(, {"name": "b", "length": 1, "events":
                     [{"time": 0, "op": "Hit", "int": 1, "string": "x"}]})"),
         "an event takes at most one of 'int', 'float' and 'string'"},
        {R"({"parameters": [{"name": "P", "type": "double"}], "entry": "A",
             "clips": [{"name": "a", "length": 1}], "states": [{"name": "A", "clip": "a"}]})",
         "parameters[0].type: unknown type 'double'"},
        {R"({"clips": [{"name": "a", "length": 1}], "states": [{"name": "A", "clip": "a"}],
             "entry": "Z"})",
         "entry: unknown state 'Z'"},
        {R"({"clips": [], "states": [], "entry": "A"})", "at least one state is needed"},
        // Hostile files: nesting that would exhaust the stack, a key too long to quote whole.
        {withState(R"({"name": "B", "clip": "a", "speed": )" + std::string(100000, '[') +
                   std::string(100000, ']') + "}"),
         "nest deeper than 256 levels"},
        {withState(R"({"name": "B", "clip": "a", ")" + std::string(1 << 20, 'k') + R"(": 1})"),
         "states[1]: unknown key '" + std::string(80, 'k') + "…'"},
    };
    const TempDir dir;
    const auto file = dir / "case.json";
    // Returns nothing when the file loads, so the helper can tell a bad file that was accepted
    // from one refused with the wrong message. Each call overwrites the same file.
    const LoadText load = [&](const std::string& text) -> std::optional<std::string> {
        dir.write(file.filename(), text);
        std::string error;
        if (AnimationData::loadAsset(file, error)) return std::nullopt;
        return error;
    };
    for (const Case& c : cases) {
        const std::string error = expectLoadError(c.text, c.problem, load);
        // rfind with start position 0 can match only at the very beginning, so this tests for a
        // prefix without searching the rest.
        EXPECT_EQ(error.rfind(file.string() + ": ", 0), 0u) << "names the file: " << error;
    }
    std::string error;
    // A file that is absent is reported like a malformed one: a null result and a message with the
    // file's name.
    EXPECT_EQ(AnimationData::loadAsset(dir / "absent.json", error), nullptr);
    EXPECT_NE(error.find("absent.json: cannot be opened"), std::string::npos) << error;
}
