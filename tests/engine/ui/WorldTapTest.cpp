#include <string>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/data/Registry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponents.h"
#include "engine/runtime/FrameSystems.h"
#include "engine/ui/Input.h"
#include "engine/ui/UiSystem.h"
#include "support/Journal.h"

using namespace engine;

namespace {

Journal journal;

// Writes "<object> start" and "<object> tap".
class TapRecorder : public Component {
public:
    void start() override { journal.add(object().name() + " start"); }
    void onTap() override { journal.add(object().name() + " tap"); }
};

struct Scene {
    World world{frameSystems()};

    Scene() {
        registerPhysicsComponents(world.registry());
        registerRenderComponents(world.registry());
        world.time().setFixedFrameTime(0.02f);
        journal.clear();
    }

    void box(const std::string& name, Vec3 position) {
        SceneObject& o = world.createObject(name);
        o.transform().setPosition(position);
        o.addComponent<BoxCollider>();
        o.addComponent<TapRecorder>();
    }
};

TEST(UiSystem, WorldTapReachesTheTappedObject) {
    Scene s;
    SceneObject& eye = s.world.createObject("Eye");
    eye.setTag("MainCamera");
    eye.addComponent<Camera>();
    // Straight ahead of the camera, and one off to the right of the screen centre.
    s.box("Tool", Vec3(0, 0, 5));
    s.box("Lamp", Vec3(3, 0, 5));
    Input& input = Input::of(s.world);
    input.pointerDown(Vec2(640, 360));
    input.pointerUp(Vec2(640, 360));
    s.world.step();
    // The tap came in step 1, before the frame's pending starts: the receiver started first.
    EXPECT_EQ(journal.at("Tool start"), 0);
    EXPECT_EQ(journal.count("Tool tap"), 1);
    EXPECT_EQ(journal.count("Lamp tap"), 0);

    journal.clear();
    input.pointerDown(Vec2(10, 700));  // nothing there
    input.pointerUp(Vec2(10, 700));
    s.world.step();
    EXPECT_TRUE(journal.lines.empty());
}

}  // namespace
