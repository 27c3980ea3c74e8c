// Draws a glTF model offscreen: its materials' colours and texture where its nodes stand.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/FrameSystems.h"
#include "frontend/render/OffscreenRenderer.h"
#include "frontend/render/ShaderLibrary.h"
#include "frontend/render/StaticBatches.h"
#include "support/GltfBuilder.h"
#include "support/RequireSystem.h"
#include "support/TempDir.h"

using engine::Vec2;
using engine::Vec3;

namespace {

constexpr int kWidth = 320, kHeight = 240;

// Tries to create an EGL context before each test and drops it again, so a machine without a
// usable device is reported through SKIP_OR_FAIL with the reason before a scene is built.
class ModelRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        EglContext probe;
        if (!probe.create(EglContext::Api::DesktopCore33, error))
            SKIP_OR_FAIL("no EGL device: " + error);
    }
};

// The colour at a screen point (origin bottom-left) of the last frame.
Vec3 pixel(const std::vector<uint8_t>& rgb, Vec2 at) {
    // The rows of the image run from the top while the point counts from the bottom, so y is
    // flipped: a point at (10, 0) reads row 239, and its red byte is at (239 * 320 + 10) * 3 =
    // 229470. Clamping keeps points outside the screen within the buffer.
    const int x = std::clamp(static_cast<int>(at.x), 0, kWidth - 1);
    const int y = std::clamp(kHeight - 1 - static_cast<int>(at.y), 0, kHeight - 1);
    const size_t i = (static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 3;
    return Vec3(rgb[i], rgb[i + 1], rgb[i + 2]) / 255.0f;
}

TEST_F(ModelRenderTest, DrawsTheWholeModelOrOneNodeWithTheModelsMaterials) {
    const TempDir dir;
    GltfBuilder::write(dir / "models/toy.glb", GltfBuilder::toy().glb());
    engine::World w{engine::frameSystems()};
    w.assets().setRoot(dir.path());
    std::string error;
    const auto model = w.assets().load<engine::Model>("models/toy.glb", error);
    ASSERT_TRUE(model) << error;

    engine::SceneObject& eye = w.createObject("Eye");
    eye.transform().setPosition({0, 0.5f, -6});
    auto& camera = eye.addComponent<engine::Camera>();
    camera.setClearColor({0, 0, 0, 1});
    auto& sun = w.createObject("Sun").addComponent<engine::Light>();
    sun.setLightType(engine::LightType::Directional);
    sun.setIntensity(1);
    // The same model stands twice: complete at x = -1.5, and only its Arm node at x = 1.5. In the
    // complete model the arm sits one unit up; drawn alone it appears at its object's own origin,
    // which is why it is sampled at y = 0.
    engine::SceneObject& whole = w.createObject("Whole");
    whole.transform().setPosition({-1.5f, 0, 0});
    auto& wholeRenderer = whole.addComponent<engine::MeshRenderer>();
    wholeRenderer.setModel(model);
    engine::SceneObject& arm = w.createObject("ArmOnly");
    arm.transform().setPosition({1.5f, 0, 0});
    arm.addComponent<engine::MeshRenderer>().setModel(model, "Arm");

    OffscreenRenderer offscreen;
    ASSERT_TRUE(offscreen.create(kWidth, kHeight, error)) << error;
    ASSERT_TRUE(offscreen.attach(w, ShaderLibrary::defaultFolder(), error)) << error;
    // Fog would mix its own colour into the samples and upset the colour checks.
    offscreen.renderer()->settings().fogDensity = 0;
    const Vec2 screen(kWidth, kHeight);
    // Projects a world point to the screen, so samples follow the camera instead of relying on
    // fixed pixel positions.
    auto at = [&](Vec3 p) {
        const Vec3 s = camera.worldToScreenPoint(p, screen);
        return Vec2(s.x, s.y);
    };
    // Loose at first, then merged once they have stayed put: the same pixels either way.
    for (const bool merged : {false, true}) {
        for (const LightingMode mode : {LightingMode::PerPixel, LightingMode::PerVertex}) {
            SCOPED_TRACE(mode == LightingMode::PerPixel ? "per pixel" : "per vertex");
            SCOPED_TRACE(merged ? "merged" : "loose");
            offscreen.renderer()->settings().lighting = mode;
            // Loose passes step once each, merged ones kSettleFrames + 1 times. The loose passes
            // must come first, since the objects do not move and would stay merged afterwards. The
            // attached renderer draws during the step, so the pixels read below are those of the
            // last one.
            for (uint32_t i = 0; i <= (merged ? StaticBatches::kSettleFrames : 0); ++i)
                w.step();
            EXPECT_EQ(offscreen.renderer()->batchCount() > 0, merged);
            std::vector<uint8_t> rgb;
            offscreen.readRgb(rgb);
            // Brightness differs between the two lighting modes, so the tests ask which channel
            // dominates: it must exceed 0.08 and be over three times each of the others.
            auto isRed = [](Vec3 c) { return c.r > 0.08f && c.r > 3 * c.g && c.r > 3 * c.b; };
            auto isGreen = [](Vec3 c) { return c.g > 0.08f && c.g > 3 * c.r && c.g > 3 * c.b; };
            const Vec3 base = pixel(rgb, at({-1.5f, 0, -0.5f}));
            const Vec3 armOnTop = pixel(rgb, at({-1.5f, 1, -0.5f}));
            const Vec3 armAlone = pixel(rgb, at({1.5f, 0, -0.5f}));
            const Vec3 aboveArmAlone = pixel(rgb, at({1.5f, 1, -0.5f}));
            EXPECT_TRUE(isRed(base))
                << "the base's red factor: " << base.r << "," << base.g << "," << base.b;
            EXPECT_TRUE(isGreen(armOnTop)) << "the arm's texture, one unit up: " << armOnTop.r
                                           << "," << armOnTop.g << "," << armOnTop.b;
            EXPECT_TRUE(isGreen(armAlone)) << "one node drawn in its object's space";
            EXPECT_LT(aboveArmAlone.r + aboveArmAlone.g + aboveArmAlone.b, 0.05f)
                << "only that node's mesh";
            if (!merged) {
                // Two primitives for the complete model and one for the arm alone. Merged drawing
                // is left out because batches change the count.
                EXPECT_EQ(offscreen.renderer()->lastDrawCalls(), 3u)
                    << "one draw per primitive drawn";
            }
        }
    }

    // An outline drawn around the model's own meshes, one hull per primitive; the instance that
    // carries its width leaves the model's colours as they are.
    wholeRenderer.materialInstance().setFloat("_Outline", 0.05f);
    w.step();
    // Two hulls, one for each primitive of the complete model; the arm alone has no outline width
    // and adds none.
    EXPECT_EQ(offscreen.renderer()->lastOutlineDraws(), 2u);
    std::vector<uint8_t> rgb;
    offscreen.readRgb(rgb);
    const Vec3 base = pixel(rgb, at({-1.5f, 0, -0.5f}));
    EXPECT_TRUE(base.r > 0.08f && base.r > 3 * base.g) << base.r << "," << base.g << "," << base.b;
    // The base reaches half a unit from its centre, so 0.52 is 0.02 beyond its edge and inside the
    // outline's width of 0.05.
    const Vec3 rim = pixel(rgb, at({-1.5f - 0.52f, 0, -0.5f}));
    EXPECT_GT(rim.r + rim.g, 0.5f) << "the outline's warm yellow just beside the base";
}

}  // namespace
