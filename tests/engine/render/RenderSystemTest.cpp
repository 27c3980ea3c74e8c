/*
 * Checks when components hear that a renderer came into or went out of view, and what each frame
 * hands to the drawing backend. The tests build a world with the full system list, change cameras
 * or positions, step the world, then compare the shared journal or the recorded frame with what is
 * expected. The journal is one object for the whole file, so a test has to start from a cleared
 * one, either through the scene fixture or by clearing it itself.
 */
#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderBackend.h"
#include "engine/runtime/FrameSystems.h"
#include "support/Journal.h"

using namespace engine;

namespace {

Journal journal;

// Writes its own name in front of each event, so one journal shows which probe was called and in
// what order.
class VisibilityProbe : public Component {
public:
    explicit VisibilityProbe(std::string name) : name_(std::move(name)) {}
    void start() override { journal.add(name_ + ".start"); }
    void onBecameVisible() override { journal.add(name_ + ".visible"); }
    void onBecameInvisible() override { journal.add(name_ + ".invisible"); }
    std::string name_;
};

// Two cameras facing opposite ways and one renderer with two probes on it. Members are initialised
// in declaration order, so the world has to stay first: the references below it all come from
// objects created in that world.
struct Scene {
    World world{frameSystems()};
    SceneObject& camA = world.createObject("camA");  // looks along +z
    SceneObject& camB = world.createObject("camB");  // looks along -z
    Camera& a = camA.addComponent<Camera>();
    Camera& b = camB.addComponent<Camera>();
    SceneObject& target = world.createObject("target");
    MeshRenderer& renderer = target.addComponent<MeshRenderer>();
    Scene() {
        // The half turn about y makes the cameras cover opposite sides: a target at z = 5 is in
        // front of A and behind B, and at z = -5 it is the other way round.
        camB.transform().setEulerAngles({0, 180, 0});
        target.transform().setPosition({0, 0, 5});
        target.addComponent<VisibilityProbe>("on");
        // A disabled probe sits beside the enabled one because visibility events are expected to
        // reach both; the expected lists below contain its lines too.
        target.addComponent<VisibilityProbe>("off").setEnabled(false);
        journal.clear();
    }
};

// Runs one scene through a list of changes, one frame each, and expects events only when the
// answer to "does any enabled camera see it" changes.
TEST(RenderSystem, VisibilityEventsFireOnTransitionsForAnyEnabledCamera) {
    using Lines = std::vector<std::string>;
    const Lines visible = {"on.visible", "off.visible"};
    const Lines invisible = {"on.invisible", "off.invisible"};
    struct Step {
        const char* what;
        std::function<void(Scene&)> act;
        Lines expect;
    };
    // The order of the steps matters, since each starts from the state the one before left.
    // Deactivating the object drops its visible state silently, which is why activating it again
    // reports visible. Destroying A's object shows no effect in the step that follows the call;
    // the invisible events come one step later.
    const Step steps[] = {
        {"in front of A",
         [](Scene& s) {
             s.target.transform().setPosition({0, 0, 5});
         },
         visible},
        {"still in front of A", [](Scene&) {}, {}},
        {"A disabled, B looks away", [](Scene& s) { s.a.setEnabled(false); }, invisible},
        {"moved in front of B",
         [](Scene& s) {
             // Behind A but in front of B, the only camera still enabled here. When A is enabled
             // in the next step nothing fires, because the target was already seen.
             s.target.transform().setPosition({0, 0, -5});
         },
         visible},
        {"A enabled, B still sees it", [](Scene& s) { s.a.setEnabled(true); }, {}},
        {"moved aside, seen by none",
         [](Scene& s) {
             s.target.transform().setPosition({50, 0, 0});
         },
         invisible},
        {"beyond A's far plane",
         [](Scene& s) {
             // The target was out of sight before this step, so silence means it still is. If the
             // far plane were ignored, this would report visible.
             s.target.transform().setPosition({0, 0, 2000});
         },
         {}},
        {"back in front of A",
         [](Scene& s) {
             s.target.transform().setPosition({0, 0, 5});
         },
         visible},
        {"half inside the edge of A's view",
         [](Scene& s) {
             // Only part of the renderer is in view here. No invisible event may fire, so a
             // partial overlap counts as seen.
             s.target.transform().setPosition({5.4f, 0, 5});
         },
         {}},
        {"renderer disabled", [](Scene& s) { s.renderer.setEnabled(false); }, invisible},
        {"renderer enabled", [](Scene& s) { s.renderer.setEnabled(true); }, visible},
        {"object deactivated: it hears nothing", [](Scene& s) { s.target.setActive(false); }, {}},
        {"object activated", [](Scene& s) { s.target.setActive(true); }, visible},
        {"A's object destroyed", [](Scene& s) { s.world.destroy(s.camA); }, {}},
        {"...and gone at the next render", [](Scene&) {}, invisible},
    };
    Scene scene;
    // Moves the target away from where the fixture put it. Left at z = 5 it would become visible
    // in the warm-up frame, and the first step would find no transition to report.
    scene.target.transform().setPosition({50, 0, 0});
    scene.world.step();  // starts everything, with the target out of sight
    journal.clear();
    for (const Step& step : steps) {
        step.act(scene);
        scene.world.step();
        EXPECT_EQ(journal.lines, step.expect) << step.what;
        journal.clear();
    }
}

TEST(RenderSystem, DisabledCameraIsIgnored) {
    Scene scene;
    scene.b.setEnabled(false);
    // The target stands at z = 5, in front of A, so the disabled camera is the only thing that
    // keeps it unseen until A is enabled again.
    scene.a.setEnabled(false);
    scene.world.runFrames(3);
    EXPECT_FALSE(journal.has("on.visible"));
    EXPECT_FALSE(scene.renderer.isVisible());
    scene.a.setEnabled(true);
    scene.world.step();
    EXPECT_EQ(journal.count("on.visible"), 1);
    EXPECT_TRUE(scene.renderer.isVisible());
}

TEST(RenderSystem, EventsStartAComponentFirst) {
    World world{frameSystems()};
    world.createObject("cam").addComponent<Camera>();
    SceneObject& target = world.createObject("target");
    // Off to the side, so the first frame reports nothing and the renderer is still unseen when
    // the probe is added.
    target.transform().setPosition({50, 0, 5});
    target.addComponent<MeshRenderer>();
    world.step();
    journal.clear();
    // Added after this frame's starts, then seen: the event must not reach it unstarted.
    target.addComponent<VisibilityProbe>("late");
    target.transform().setPosition({0, 0, 5});
    // Renders directly instead of stepping: a whole step would run the starts of the frame first
    // and hide whether the event itself starts the probe.
    world.system<RenderSystem>().render();
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"late.start", "late.visible"}));
}

// Copies plain values out of the frame instead of keeping it. Everything but the frame counter is
// overwritten by each draw, so the checks see the latest frame only.
class RecordingBackend : public RenderBackend {
public:
    void drawFrame(const RenderFrame& frame) override {
        ++frames;
        depths.clear();
        for (Camera* c : frame.cameras)
            depths.push_back(c->depth());
        renderers = frame.renderers.size();
        lights = frame.lights.size();
        screen = frame.screenSize;
    }
    int frames = 0;
    std::vector<float> depths;
    size_t renderers = 0;
    size_t lights = 0;
    Vec2 screen{0};
};

TEST(RenderSystem, BackendGetsEnabledComponentsWithCamerasByDepth) {
    World world{frameSystems()};
    auto& system = world.system<RenderSystem>();
    RecordingBackend backend;
    // The system gets a pointer to a local object, which stays owned by the test and has to live
    // through every step below.
    system.setBackend(&backend);
    system.setScreenSize({800, 600});
    // Created out of order on purpose: 5, -1, 2 has to arrive as -1, 2, 5, which neither creation
    // order nor its reverse would give.
    for (float depth : {5.0f, -1.0f, 2.0f})
        world.createObject("cam").addComponent<Camera>().setDepth(depth);
    auto& hidden = world.createObject("off").addComponent<Camera>();
    // Depth 0 would show up between -1 and 2 if a disabled camera slipped into the frame.
    hidden.setDepth(0);
    hidden.setEnabled(false);
    world.createObject("box").addComponent<MeshRenderer>();
    world.createObject("sun").addComponent<Light>();
    world.createObject("lamp").addComponent<Light>().setEnabled(false);

    world.step();
    EXPECT_EQ(backend.frames, 1);
    EXPECT_EQ(backend.depths, (std::vector<float>{-1, 2, 5}));
    EXPECT_EQ(backend.renderers, 1u);
    EXPECT_EQ(backend.lights, 1u);
    EXPECT_EQ(backend.screen, Vec2(800, 600));

    hidden.setEnabled(true);
    // Changed after a frame was already drawn, so the next frame has to pick up both the new
    // camera and its new place at the end.
    hidden.setDepth(10);
    world.step();
    EXPECT_EQ(backend.depths, (std::vector<float>{-1, 2, 5, 10}));
}

}  // namespace
