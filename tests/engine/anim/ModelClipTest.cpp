// Clips taken from a glTF model's node animations, played by an animator on the model's nodes.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/anim/AnimComponents.h"
#include "engine/anim/AnimationData.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/data/SceneLoader.h"
#include "engine/render/RenderComponents.h"
#include "engine/runtime/FrameSystems.h"
#include "support/GltfBuilder.h"
#include "support/LoadError.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

using Words = std::vector<std::string>;

// An ofstream does not create folders, so the parent folders are made first. The temporary stream
// closes at the end of its statement, which leaves the file complete before anything loads it.
void writeText(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// Wraps one clip in a whole animation file. The argument is spliced in after the clip's name, so
// it must be JSON members separated by commas, without outer braces or a leading comma. With a
// single clip in the list, load errors name it clips[0].
std::string animData(const std::string& clip) {
    return R"({ "entry": "Wave", "states": [ { "name": "Wave", "clip": "wave" } ],
               "clips": [ { "name": "wave", )" +
           clip + " } ] }";
}

const char* kScene = R"({ "objects": [ { "name": "Toy", "components": [
      { "type": "Animator", "data": "anim/toy.json" },
      { "type": "MeshRenderer", "model": "models/toy.glb", "node": "Base" } ],
    "children": [ { "name": "Arm", "position": [0, 1, 0], "components": [
      { "type": "MeshRenderer", "model": "models/toy.glb", "node": "Arm" } ] } ] } ] })";

// The folder is declared before the world, so the world is destroyed first, while the files it
// loaded from still exist.
struct ToyWorld {
    TempDir dir;
    std::unique_ptr<World> world;

    // Returns nullopt on success and the error text on failure. A call rewrites the files and
    // replaces the world, so one ToyWorld can try several clips without assets cached by an
    // earlier load. Component types and the asset root are set before the scene is built, because
    // building needs both.
    std::optional<std::string> load(const std::string& clip) {
        GltfBuilder::write(dir / "models/toy.glb", GltfBuilder::toy().glb());
        writeText(dir / "anim/toy.json", animData(clip));
        world = std::make_unique<World>(frameSystems());
        registerRenderComponents(world->registry());
        registerAnimComponents(world->registry());
        world->assets().setRoot(dir.path());
        const SceneLoader loader(*world);
        auto built = loader.buildSceneFromText(kScene, "toy_scene.json");
        if (!built.ok()) return built.error;
        loader.adopt(std::move(built));
        return std::nullopt;
    }
};

TEST(ModelClip, TheModelsAnimationMovesItsNodesAtTheirSampleTimes) {
    ToyWorld toy;
    // The clip states no length of its own, so the 1 expected below has to come from the model's
    // animation.
    ASSERT_EQ(toy.load(R"("model": "models/toy.glb", "animation": "Wave", "loop": true)"),
              std::nullopt);
    World& w = *toy.world;
    SceneObject* toyObject = w.find("Toy");
    ASSERT_NE(toyObject, nullptr);
    SceneObject* arm = toyObject->findChild("Arm");
    ASSERT_NE(arm, nullptr);
    const Animator* animator = toyObject->getComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    const AnimationData::Clip& clip = animator->data()->clips().at(0);
    EXPECT_FLOAT_EQ(clip.length, 1) << "the model's animation length";

    struct Sample {
        float time;
        float x;      // LINEAR translation from 0 to 2 over the second
        bool turned;  // STEP rotation to 90 degrees about y at 0.5 s
    };
    // The file's x is mirrored into the engine's: its +2 along x is -2 here, its quarter turn
    // about y turns the other way.
    const Sample samples[] = {
        {0.25f, -0.5f, false}, {0.45f, -0.9f, false}, {0.75f, -1.5f, true}, {1.25f, -0.5f, false}};
    // A step of zero seconds runs the systems once before time is counted, so the clip time and
    // the test's own sum both start at 0.
    w.step(0);
    float played = 0;
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.time);
        // Adding 0.05f repeatedly gathers rounding error. Without the small margin, a sum landing
        // just under the sample time would cause one step too many. The first sample takes 5
        // steps, the last is reached after 25.
        while (played + 1e-4f < s.time) {
            w.step(0.05f);
            played += 0.05f;
        }
        // The clip loops after one second, so 1.25 s reads as 0.25 s. That is why the last sample
        // repeats the first one's position and has lost the turn again.
        EXPECT_NEAR(animator->clipTime(), s.time - (s.time > 1 ? 1 : 0), 1e-3);
        EXPECT_NEAR(arm->transform().localPosition().x, s.x, 1e-3);
        EXPECT_NEAR(arm->transform().localPosition().y, 1, 1e-5);
        // Turning +z a quarter way about y puts it fully on the x axis, here at -1 because of the
        // mirroring. Blending between the keys would leave x between 0 and -1, which the samples
        // at 0.45 and 0.75, either side of the key at 0.5, would show.
        const Vec3 forward = arm->transform().localRotation() * Vec3(0, 0, 1);
        EXPECT_NEAR(forward.x, s.turned ? -1 : 0, 1e-4) << "stepped, never half way";
    }
}

TEST(ModelClip, BadImportsFailTheLoadNamingFileAndNode) {
    ToyWorld toy;
    expectLoadError(
        R"("model": "models/toy.glb", "animation": "Dance")",
        Words{"anim/toy.json", "clips[0].animation", "has no animation 'Dance'", "'Wave'"},
        [&](const std::string& c) { return toy.load(c); });
    expectLoadError(R"("model": "models/toy.glb", "animation": "Wave", "root": "Leg")",
                    Words{"clips[0].root", "has no node 'Leg'"},
                    [&](const std::string& c) { return toy.load(c); });
    // The clip gives a length in place of a model, so the stray import keys are what the load has
    // to object to.
    expectLoadError(R"("length": 1, "animation": "Wave", "root": "Arm")",
                    Words{"clips[0]", "'animation' and 'root' go with 'model'"},
                    [&](const std::string& c) { return toy.load(c); });
    expectLoadError(R"("model": "models/gone.glb", "animation": "Wave")",
                    Words{"clips[0].model", "models/gone.glb: file not found"},
                    [&](const std::string& c) { return toy.load(c); });
}

TEST(ModelClip, ANodeTheAnimationMovesMustBeUnderTheRoot) {
    const TempDir dir;
    GltfBuilder b = GltfBuilder::toy();
    // A second root beside Base, and the translation channel moved onto it.
    b.json["nodes"].push_back({{"name", "Kite"}});
    // The new node's index is 2, after the toy's own two nodes. The scene's root list and the
    // channel target refer to nodes by that index, so both must match the position of the push
    // above.
    b.json["scenes"][0]["nodes"].push_back(2);
    b.json["animations"][0]["channels"][0]["target"]["node"] = 2;
    GltfBuilder::write(dir / "models/toy.glb", b.glb());
    writeText(dir / "anim/toy.json", animData(R"("model": "models/toy.glb", "animation": "Wave")"));
    // A bare world is enough here: the animation data is loaded straight through the asset cache,
    // with no scene or component built.
    World world;
    world.assets().setRoot(dir.path());
    std::string error;
    EXPECT_FALSE(world.assets().load<AnimationData>("anim/toy.json", error));
    // The clip names no root, yet the message must name 'Base', the node taken as root by default.
    EXPECT_NE(error.find("moves node 'Kite', which is not 'Base' or below it"), std::string::npos)
        << error;
}

}  // namespace
