/*
 * Checks the path from scene text to live render components. registerRenderComponents teaches the
 * world's registry the component types, SceneLoader builds objects from the text, and adopt hands
 * them to the world, where the tests look them up by name. The second test gives one bad component
 * at a time and expects a load error that points at the key or lists the accepted names.
 */
#include "engine/render/RenderComponents.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/data/Registry.h"
#include "engine/data/SceneLoader.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MiniMapMarker.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/FrameSystems.h"
#include "support/LoadError.h"

using namespace engine;

namespace {

TEST(RenderComponents, LoadFromSceneFiles) {
    World world{frameSystems()};
    // Has to come before the scene is built, because the loader finds the types named in the text
    // through this registry.
    registerRenderComponents(world.registry());
    SceneLoader loader(world);
    auto built = loader.buildSceneFromText(R"({ "objects": [
        { "name": "SecondCam", "components": [ { "type": "Camera", "fieldOfView": 40,
            "nearClip": 0.1, "farClip": 50, "depth": 2, "viewport": [0, 0.7, 0.3, 0.3],
            "clearColor": [0, 0, 0] } ] },
        { "name": "Ball", "components": [ { "type": "MeshRenderer", "shape": "Sphere" } ] },
        { "name": "Lamp", "components": [ { "type": "Light", "lightType": "Spot", "spotAngle": 45,
            "intensity": 2, "range": 8, "color": [1, 0.9, 0.8] } ] },
        { "name": "Fire", "components": [ { "type": "ParticleEmitter", "rate": 30,
            "lifetime": 0.5, "startSize": 2.5, "playing": false } ] },
        { "name": "Mark", "components": [ { "type": "MiniMapMarker", "active": false } ] } ] })",
                                           "test.json");
    ASSERT_TRUE(built.ok()) << built.error;
    // The built scene is separate from the world until it is adopted, so the lookups by name below
    // work only after this call. The result is moved, and built is not used again.
    loader.adopt(std::move(built));

    auto* cam = world.find("SecondCam")->getComponent<Camera>();
    EXPECT_FLOAT_EQ(cam->fieldOfView(), 40);
    EXPECT_FLOAT_EQ(cam->farClip(), 50);
    EXPECT_EQ(cam->viewport(), Vec4(0, 0.7f, 0.3f, 0.3f));
    EXPECT_EQ(cam->clearColor(), Color::black());
    EXPECT_EQ(world.find("Ball")->getComponent<MeshRenderer>()->shape(), PrimitiveShape::Sphere);
    auto* light = world.find("Lamp")->getComponent<Light>();
    EXPECT_EQ(light->lightType(), LightType::Spot);
    EXPECT_FLOAT_EQ(light->spotAngle(), 45);
    auto* fire = world.find("Fire")->getComponent<ParticleEmitter>();
    EXPECT_FLOAT_EQ(fire->startSize(), 2.5f);
    // The file's false has to win here: an emitter loaded with it must not be running once the
    // scene is in the world.
    EXPECT_FALSE(fire->isPlaying());
    EXPECT_FALSE(world.find("Mark")->getComponent<MiniMapMarker>()->active);
    // No frame has run yet, so the light must already be known to the render system when its
    // object is adopted. Lamp holds the one light of the scene.
    EXPECT_EQ(world.system<RenderSystem>().lights().size(), 1u);
}

TEST(RenderComponents, BadValuesAreLoadErrors) {
    struct Case {
        const char* component;
        const char* message;
    };
    // Each entry holds the inside of one component object. Values that are fine alone can fail as
    // a pair, as with a far plane at 1 and a near plane at 5. The viewport width of 2 is refused
    // here although Camera::setViewport clamps the same number to 1, so a mistake in content is
    // reported and not quietly changed.
    const Case cases[] = {
        {R"("type": "MeshRenderer", "shape": "Cone")", "Box, Sphere, Capsule, Cylinder, Plane"},
        {R"("type": "MeshRenderer", "model": "../outside.glb")", "leaves the content folder"},
        {R"("type": "MeshRenderer", "model": "models/missing.glb")", "file not found"},
        {R"("type": "Light", "lightType": "Torch")", "Directional, Point, Spot"},
        {R"("type": "Camera", "fieldOfView": 0)", "fieldOfView"},
        {R"("type": "Camera", "nearClip": 5, "farClip": 1)", "farClip"},
        {R"("type": "Camera", "viewport": [0, 0, 2, 1])", "viewport"},
        {R"("type": "ParticleEmitter", "rate": -1)", "rate"},
    };
    for (const Case& c : cases)
        expectLoadError(c.component, c.message, loadComponentWith(registerRenderComponents));
}

}  // namespace
