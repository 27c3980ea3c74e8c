// Renders scenes offscreen through EGL, saves them as PNG and checks the pixels read back.
#include "engine/runtime/FrameSystems.h"
#include "frontend/render/OffscreenRenderer.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>

#include "app/GameComponents.h"
#include "core/LevelData.h"
#include "core/LevelSpawner.h"
#include "engine/core/World.h"
#include "engine/data/Asset.h"
#include "engine/data/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frontend/GameSession.h"
#include "frontend/render/GlRenderer.h"
#include "frontend/render/PngWriter.h"
#include "frontend/render/ScenePass.h"
#include "frontend/render/ShaderLibrary.h"
#include "frontend/render/StaticBatches.h"
#include "support/GameWorld.h"
#include "support/RequireSystem.h"
#include "support/TempDir.h"
#include "world/ChangeOutlineScript.h"

using engine::Color;
using engine::Vec2;
using engine::Vec3;

namespace {

// The pictures are 16:9. The checks derive their sample points from these two numbers or from
// projected positions, so the size can change without editing coordinates, as long as thin details
// still cover whole pixels.
constexpr int kWidth = 640, kHeight = 360;

// Holds tightly packed pixels, three bytes apiece, with the top row first as the PNG loader
// delivers them. Engine coordinates count rows from the bottom, so lookups by screen position go
// through at(), while loops that index rgb directly count rows from the top.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    // x, y in engine screen pixels (origin bottom-left).
    Vec3 at(Vec2 p) const {
        // Fractions are cut off, and a point off the screen reads the nearest edge pixel, so a bad
        // projection shows up as a wrong colour and not as a read out of bounds. The picture must
        // have at least one pixel, because clamp needs its lower bound to be no greater than its
        // upper one.
        const int x = std::clamp(static_cast<int>(p.x), 0, width - 1);
        const int y = std::clamp(height - 1 - static_cast<int>(p.y), 0, height - 1);
        // For {320, 357} in a 640 by 360 picture, the row is 359 - 357 = 2 and the byte index (2 *
        // 640 + 320) * 3 = 4800.
        const size_t i = (static_cast<size_t>(y) * width + x) * 3;
        return Vec3(rgb[i], rgb[i + 1], rgb[i + 2]) / 255.0f;
    }
};

// Renders the world's next frame, writes it as PNG and reads the file back.
Picture renderToPng(engine::World& world, OffscreenRenderer& offscreen, const std::string& name) {
    // The attached renderer draws during the step, so attach() and any change of settings must
    // come before this call, and readRgb() after it. The world moves on by one step per picture,
    // which is why tests that compare two pictures freeze its time first.
    world.step();
    std::vector<uint8_t> rgb;
    offscreen.readRgb(rgb);
    const TempDir dir;
    const auto file = dir / name;
    std::string error;
    // EXPECT is used because gtest's ASSERT macros need a function returning void. After a failure
    // the test is already marked as failed and the function still runs to its end.
    EXPECT_TRUE(PngWriter::write(file, offscreen.width(), offscreen.height(), rgb, error)) << error;
    Picture p;
    int channels = 0;
    // The last argument asks for three channels whatever the file holds, so the buffer is width *
    // height * 3 bytes long. The file's own channel count lands in channels and plays no part.
    unsigned char* data = stbi_load(file.c_str(), &p.width, &p.height, &channels, 3);
    EXPECT_NE(data, nullptr) << file;
    // When loading fails rgb stays empty, and a caller that samples the picture must have checked
    // its size first. The pixels are copied out before stb's buffer is given back.
    if (data) {
        p.rgb.assign(data, data + static_cast<size_t>(p.width) * p.height * 3);
        stbi_image_free(data);
    }
    return p;
}

// Compares red, green and blue separately, so a failure names the channel that is off; alpha is
// ignored. The default tolerance of 0.02 is about 5 steps of 255, enough for rounding to bytes but
// not for a different shade.
void expectColor(const Picture& p, Vec2 at, const Color& c, const char* what, float tol = 0.02f) {
    const Vec3 got = p.at(at);
    EXPECT_NEAR(got.r, c.r, tol) << what << " at " << at.x << "," << at.y;
    EXPECT_NEAR(got.g, c.g, tol) << what << " at " << at.x << "," << at.y;
    EXPECT_NEAR(got.b, c.b, tol) << what << " at " << at.x << "," << at.y;
}

// This is the plain sum of the channels, from 0 for black to 3 for white, not an average.
// Thresholds such as 0.5 and 1.5 in the tests are on that scale.
float brightness(const Picture& p, Vec2 at) {
    const Vec3 c = p.at(at);
    return c.r + c.g + c.b;
}

// Lights leave an unlit material's colour alone, so a test can expect the very colour it passes
// in, provided that fog is off too. The result is not const, so a caller can still set more on it,
// such as an outline colour, before giving it to a box.
std::shared_ptr<engine::Material> unlit(Color c, std::string texture = {}) {
    auto m = std::make_shared<engine::Material>(c);
    m->setShader("unlit");
    m->setTexture(std::move(texture));
    return m;
}

// No mesh is set, so the renderer's default shape is drawn, which the tests take to be a unit cube
// around its centre: with z 5 and a z scale of 0.2, the face towards the camera lies at 4.9.
engine::MeshRenderer& box(engine::World& w, Vec3 position, Vec3 scale,
                          std::shared_ptr<const engine::Material> m) {
    engine::SceneObject& o = w.createObject("Box");
    // glm takes w first, so this quaternion is the identity and the box stays aligned with the
    // axes.
    o.transform().setLocal(position, engine::Quat(1, 0, 0, 0), scale);
    auto& r = o.addComponent<engine::MeshRenderer>();
    r.setMaterial(std::move(m));
    return r;
}

engine::Image& uiImage(engine::World& w, engine::SceneObject& parent, Vec2 position, Vec2 size,
                       Color c) {
    engine::SceneObject& o = w.createObject("Image", &parent);
    auto& rt = o.addComponent<engine::RectTransform>();
    // Anchors and pivot all sit at the parent's top left corner, so the position is the offset
    // between the two top left corners and a negative y goes down. {40, -40} with size {200, 100}
    // covers 40 to 240 from the left and 40 to 140 below the top, in canvas units; the tests ask
    // screenRect() for the pixels.
    rt.anchorMin = rt.anchorMax = Vec2(0, 1);
    rt.pivot = Vec2(0, 1);
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    auto& image = o.addComponent<engine::Image>();
    image.color = c;
    return image;
}

// Each test makes its renderer after its world, so the renderer goes first.
class OffscreenRendererTest : public ::testing::Test {
protected:
    // A context is tried before each test so that a machine without a usable device is reported
    // here, not as a failure deep inside a test. The probe is local and gone before the test body
    // creates its own renderer.
    void SetUp() override {
        std::string error;
        EglContext probe;
        if (!probe.create(EglContext::Api::DesktopCore33, error))
            SKIP_OR_FAIL("no EGL device: " + error);
    }
};

}  // namespace

// One scene puts a differently coloured thing in each part of the screen, so that single pixels
// tell whether cameras, materials, textures, lights and UI each landed where they should. The same
// scene is then drawn again with other settings and checked against the same points.
TEST_F(OffscreenRendererTest, DrawsCamerasMaterialsLightsAndUiWhereExpected) {
    // A 2x2 green texture in a content folder of the test's own.
    const TempDir dir;
    const auto& content = dir.path();
    std::filesystem::create_directories(content / "textures");
    // Four pixels of three bytes with one colour throughout, so however the texture is filtered or
    // mapped, the wall shows exactly 20, 200, 40.
    const std::vector<uint8_t> green = {20, 200, 40, 20, 200, 40, 20, 200, 40, 20, 200, 40};
    std::string error;
    ASSERT_TRUE(PngWriter::write(content / "textures" / "green.png", 2, 2, green, error)) << error;
    engine::World w{engine::frameSystems()};
    // Texture names are looked up under this root, which is how "textures/green.png" below finds
    // the file just written.
    w.assets().setRoot(content);
    engine::SceneObject& eye = w.createObject("Eye");
    eye.setTag("MainCamera");
    // At height 1 and looking along +z, the camera has the red wall's centre {0, 1, 5} straight
    // ahead, 10 units away, so it projects to the middle of the screen.
    eye.transform().setPosition({0, 1, -5});
    auto& camera = eye.addComponent<engine::Camera>();
    const Color sky{0.2f, 0.4f, 0.8f, 1};
    camera.setClearColor(sky);

    // An inset camera looking at the empty sky, drawn over the main one.
    engine::SceneObject& inset = w.createObject("Inset");
    // High above the scene and pitched to look straight up, this camera has none of the boxes in
    // view, so its viewport holds nothing but its clear colour.
    inset.transform().setPosition({0, 50, 0});
    inset.transform().setEulerAngles({-90, 0, 0});
    auto& insetCamera = inset.addComponent<engine::Camera>();
    // The higher depth makes this camera draw later, on top of the main one. The viewport is in
    // fractions from the bottom left: x 480 to 640 and y 0 to 90 in pixels, whose middle (560, 45)
    // is the point checked below.
    insetCamera.setDepth(1);
    insetCamera.setViewport({0.75f, 0, 0.25f, 0.25f});
    const Color insetSky{0.1f, 0.9f, 0.3f, 1};
    insetCamera.setClearColor(insetSky);

    const Color red{0.8f, 0.1f, 0.1f, 1};
    // The red wall spans y 0.5 to 1.5 and the textured one 1.8 to 2.6, so the sample at either
    // centre cannot catch the other. The textured wall's material is white so that the texture's
    // colour comes through unchanged.
    box(w, {0, 1, 5}, {2, 1, 0.2f}, unlit(red));
    box(w, {0, 2.2f, 5}, {2, 0.8f, 0.2f}, unlit({1, 1, 1, 1}, "textures/green.png"));
    // Two white lit boxes, one beside a point light and one out of its range.
    const auto white = std::make_shared<engine::Material>(Color{1, 1, 1, 1});
    box(w, {-3, 1, 5}, {1.5f, 1.5f, 0.2f}, white);
    box(w, {3, 1, 5}, {1.5f, 1.5f, 0.2f}, white);
    engine::SceneObject& lamp = w.createObject("Lamp");
    // The lamp stands 0.9 in front of the left box's face. The right box begins at x 2.25, 5.25
    // away along x alone, so a range of 3 cannot reach it.
    lamp.transform().setPosition({-3, 1, 4});
    auto& light = lamp.addComponent<engine::Light>();
    light.setLightType(engine::LightType::Point);
    light.setRange(3);
    light.setIntensity(2);

    engine::SceneObject& canvasObject = w.createObject("Canvas");
    canvasObject.addComponent<engine::Canvas>();
    const Color yellow{1, 0.85f, 0, 1};
    engine::Image& buttonImage = uiImage(w, canvasObject, {40, -40}, {200, 100}, yellow);
    buttonImage.object().addComponent<engine::Button>();
    const Color magenta{0.9f, 0.1f, 0.9f, 1};
    engine::Image& bar = uiImage(w, canvasObject, {40, -200}, {400, 60}, magenta);
    // Half filled, the bar should cover its left half and leave the right one open; the checks
    // sample at a quarter and at three quarters of its width.
    bar.imageType = engine::ImageType::Filled;
    bar.setFillAmount(0.5f);
    engine::Image& textBack = uiImage(w, canvasObject, {40, -600}, {500, 100}, {0, 0, 0, 1});
    engine::SceneObject& label = w.createObject("Label", &textBack.object());
    auto& labelRect = label.addComponent<engine::RectTransform>();
    // Anchors from 0 to 1 with no extra size stretch the label over its whole parent, so its
    // screen rectangle is that of the black image behind it. White on black lets the glyph check
    // below go by brightness alone.
    labelRect.anchorMin = Vec2(0);
    labelRect.anchorMax = Vec2(1);
    labelRect.sizeDelta = Vec2(0);
    auto& text = label.addComponent<engine::Text>();
    text.text = "Tiptoe";
    text.bestFit = true;
    text.maxSize = 80;
    text.alignment = engine::Alignment::MiddleCenter;
    text.color = {1, 1, 1, 1};

    OffscreenRenderer offscreen;
    // The renderer is created before it is attached to the world, and its settings are reached
    // through renderer() after that.
    ASSERT_TRUE(offscreen.create(kWidth, kHeight, error)) << error;
    ASSERT_TRUE(offscreen.attach(w, ShaderLibrary::defaultFolder(), error)) << error;
    // Fog would tint surfaces by distance and the exact colours expected below would no longer
    // hold.
    offscreen.renderer()->settings().fogDensity = 0;
    const Picture p = renderToPng(w, offscreen, "tiptoe_known_pixels.png");
    ASSERT_EQ(p.width, kWidth);
    ASSERT_EQ(p.height, kHeight);
    const Vec2 screen(kWidth, kHeight);
    // worldToScreenPoint gives pixels from the bottom left, the convention that Picture::at()
    // takes; the depth in z is dropped.
    auto project = [&](Vec3 world) {
        const Vec3 s = camera.worldToScreenPoint(world, screen);
        return Vec2(s.x, s.y);
    };

    expectColor(p, {kWidth * 0.5f, kHeight - 3.0f}, sky, "the main camera's clear colour");
    expectColor(p, project({0, 1, 5}), red, "the unlit wall's material colour");
    expectColor(p, project({0, 2.2f, 5}), {20 / 255.f, 200 / 255.f, 40 / 255.f, 1},
                "the textured wall");
    expectColor(p, {kWidth * 0.875f, kHeight * 0.125f}, insetSky, "the inset camera's viewport");
    // Both points lie at z 4.85, just in front of the faces at 4.9, so they land on the boxes. The
    // two boxes share material and size, which leaves the lamp as the reason for a gap of 0.5 out
    // of 3.
    EXPECT_GT(brightness(p, project({-3, 1, 4.85f})), brightness(p, project({3, 1, 4.85f})) + 0.5f)
        << "the box beside the point light is lit by it";

    const engine::Rect button = buttonImage.rectTransform()->screenRect();
    expectColor(p, button.center(), yellow, "the button");
    const engine::Rect barRect = bar.rectTransform()->screenRect();
    expectColor(p, {barRect.min.x + barRect.width() * 0.25f, barRect.center().y}, magenta,
                "the filled half of the bar");
    // What lies behind the bar is not pinned down here, so the check asks for a colour clearly
    // away from magenta rather than for a particular one.
    const Vec3 unfilled = p.at({barRect.min.x + barRect.width() * 0.75f, barRect.center().y});
    EXPECT_GT(glm::distance(unfilled, Vec3(magenta.r, magenta.g, magenta.b)), 0.2f)
        << "the unfilled half of the bar shows what is behind it";

    // Both ways of lighting, and merged static geometry (after it has settled), draw the same
    // scene: the point light still reaches only the box beside it.
    for (const LightingMode mode : {LightingMode::PerPixel, LightingMode::PerVertex}) {
        offscreen.renderer()->settings().lighting = mode;
        // The first picture was drawn on the world's very first step. This runs one frame more
        // than the settling count, so the next picture is drawn from merged geometry.
        for (uint32_t i = 0; i <= StaticBatches::kSettleFrames; ++i)
            w.step();
        const Picture q = renderToPng(w, offscreen, "tiptoe_known_pixels_lighting.png");
        const char* name = mode == LightingMode::PerPixel ? "per pixel" : "per vertex";
        // Without this check the colours could pass with every box still drawn on its own, and
        // merging would go untested.
        EXPECT_GT(offscreen.renderer()->batchCount(), 0u) << name;
        expectColor(q, project({0, 1, 5}), red, name);
        EXPECT_GT(brightness(q, project({-3, 1, 4.85f})),
                  brightness(q, project({3, 1, 4.85f})) + 0.5f)
            << name << ": the box beside the point light is lit by it";
    }

    // The 3D view drawn at half resolution is spread over the whole screen, the UI stays sharp.
    offscreen.renderer()->settings().renderScale = 0.5f;
    const Picture half = renderToPng(w, offscreen, "tiptoe_known_pixels_half.png");
    expectColor(half, {kWidth * 0.5f, kHeight - 3.0f}, sky, "half scale: the clear colour");
    expectColor(half, project({0, 1, 5}), red, "half scale: the unlit wall");
    expectColor(half, button.center(), yellow, "half scale: the button");
    offscreen.renderer()->settings().renderScale = 1;

    // The label: some bright glyph pixels on the black background, but not a filled block.
    const engine::Rect textRect = text.rectTransform()->screenRect();
    // Counts the pixels above half of full brightness in the first, full-size picture, staying 2
    // pixels clear of the label's border. Soft glyph edges darker than that are left out.
    int lit = 0, total = 0;
    for (float y = textRect.min.y + 2; y < textRect.max.y - 2; y += 1)
        for (float x = textRect.min.x + 2; x < textRect.max.x - 2; x += 1) {
            lit += brightness(p, {x, y}) > 1.5f ? 1 : 0;
            ++total;
        }
    // More than 4 percent and less than half of the pixels must be bright: a missing text fails
    // the first bound and a solid block the second. An empty rectangle fails too, as 0 is not
    // greater than 0.
    EXPECT_GT(lit, total / 25) << "the text draws glyphs";
    EXPECT_LT(lit, total / 2) << "the text is glyphs, not a block";
}

// Batches and occluders are counted separately: merging splits a long box by region, but what
// hides things must stay the whole box, or a floor would count several times over.
TEST_F(OffscreenRendererTest, CountsEachBigStaticBoxOnceAsAnOccluder) {
    engine::World w{engine::frameSystems()};
    engine::SceneObject& eye = w.createObject("Eye");
    eye.setTag("MainCamera");
    eye.transform().setPosition({2, 1.5f, -3});
    eye.addComponent<engine::Camera>();
    const auto grey = std::make_shared<engine::Material>(Color{0.5f, 0.5f, 0.5f, 1});
    // A floor three regions long, merged into three batches, hides as one box.
    const float region = StaticBatches::kRegionSize;
    // The size is one unit short of whole regions, so the floor keeps half a unit clear of the
    // region borders: along z it runs from 0.5 to three regions less 0.5. Touching a border could
    // put a sliver into a fourth batch.
    box(w, {region / 2, -0.1f, 1.5f * region}, {region - 1, 0.2f, 3 * region - 1}, grey);
    // The wall stands in the middle region with the floor's material, so it joins that region's
    // batch and adds an occluder without adding a batch.
    box(w, {region / 2, 1.4f, 1.5f * region}, {region - 1, 2.8f, 0.2f}, grey);
    // Too small to hide much: left out.
    box(w, {region / 2, 0.3f, 0.5f * region}, {0.5f, 0.6f, 0.5f}, grey);
    OffscreenRenderer offscreen;
    std::string error;
    ASSERT_TRUE(offscreen.create(kWidth, kHeight, error)) << error;
    ASSERT_TRUE(offscreen.attach(w, ShaderLibrary::defaultFolder(), error)) << error;
    w.runFrames(2 * static_cast<int>(StaticBatches::kSettleFrames));
    // The three batches come from the floor's three regions, with the wall and the small box
    // merged into two of them. The two occluders are the whole floor and the wall.
    EXPECT_EQ(offscreen.renderer()->batchCount(), 3u);
    EXPECT_EQ(offscreen.renderer()->occluderCount(), 2u);
}

// A shipped level's gameplay scene (level 1 unless told), drawn offscreen.
struct Level1 {
    // The order of these members matters: they are destroyed from last to first, so the renderer
    // goes before the session whose world it is attached to, and the session before the engine and
    // options it was built from.
    Options options;
    GameEngine engine;
    // Empty until start(), because the session can be built only once the content root and the
    // level number are set.
    std::optional<GameSession> session;
    OffscreenRenderer offscreen;

    // A failed ASSERT here returns from start() alone and not from the test, so callers wrap the
    // call in ASSERT_NO_FATAL_FAILURE; without it they would go on with a half-built level.
    void start(int number = 1) {
        // The environment variable takes precedence over the path compiled in, so the tests can
        // run against a source tree in another place.
        const char* source = std::getenv("TIPTOE_SOURCE_DIR");
        engine.assets().setRoot(std::filesystem::path(source ? source : TIPTOE_SOURCE_DIR) /
                                "content");
        options.level = number;
        session.emplace(engine, options);
        std::string error;
        // The session has to start before the renderer is attached, since attaching takes the
        // session's world.
        ASSERT_TRUE(session->start(error)) << error;
        ASSERT_TRUE(offscreen.create(kWidth, kHeight, error)) << error;
        ASSERT_TRUE(offscreen.attach(session->world(), ShaderLibrary::defaultFolder(), error))
            << error;
    }
};

TEST_F(OffscreenRendererTest, RendersTheGameplaySceneToANonBlankImage) {
    Level1 level;
    ASSERT_NO_FATAL_FAILURE(level.start());
    GameSession& session = *level.session;
    OffscreenRenderer& offscreen = level.offscreen;
    // A few frames let the level come in before the picture is taken.
    session.world().runFrames(5);
    const Picture p = renderToPng(session.world(), offscreen, "tiptoe_gameplay.png");

    std::set<uint32_t> colours;
    // Packs each pixel into one 24-bit number so that the set counts distinct colours. Writing the
    // bound as i + 2 < size keeps an empty picture from wrapping the unsigned size around.
    for (size_t i = 0; i + 2 < p.rgb.size(); i += 3)
        colours.insert(uint32_t(p.rgb[i]) << 16 | uint32_t(p.rgb[i + 1]) << 8 | p.rgb[i + 2]);
    // A cleared screen has one colour and a flat UI a handful; more than 50 takes shaded surfaces.
    EXPECT_GT(colours.size(), 50u) << "a scene, not a blank screen";
    EXPECT_GT(offscreen.renderer()->lastDrawCalls(), 0u);
}

// Draws each view twice, with occlusion culling off and then on. Culling must lower the number of
// draws and must not alter a single byte of the picture.
TEST_F(OffscreenRendererTest, LeavesOutWhatTheHouseHidesWithoutChangingAPixel) {
    Level1 level;
    ASSERT_NO_FATAL_FAILURE(level.start());
    OffscreenRenderer& offscreen = level.offscreen;
    engine::World& world = level.session->world();
    // Twice the settling count, so static geometry is merged before the first picture; if merging
    // happened between two pictures, the draw counts could not be compared.
    world.runFrames(2 * static_cast<int>(StaticBatches::kSettleFrames));
    // Frozen, so both pictures of a pose show the same moment.
    world.time().setTimeScale(0);
    engine::Camera* camera = engine::Camera::main(world);
    ASSERT_NE(camera, nullptr);
    // The first pose copies the camera's place and direction as the level set them, which has to
    // happen before the loop below starts moving it.
    struct Pose {
        const char* where;
        Vec3 eye, target;
    } poses[] = {
        {"the start, facing the front door", camera->transform().position(),
         camera->transform().position() + camera->transform().forward()},
        {"in the hall, looking down it", {0, 1.6f, -4.5f}, {0, 1.4f, 6}},
        {"in a corner of the living room", {-7.5f, 1.6f, -5.5f}, {0, 1, 0}},
        {"in the garden, seeing a corner of the house", {-12, 1.6f, -11}, {0, 1, 0}},
    };
    for (const Pose& pose : poses) {
        // The position comes first because lookAt() turns the camera from where it stands.
        camera->transform().setPosition(pose.eye);
        camera->transform().lookAt(pose.target);
        offscreen.renderer()->settings().miniMap = false;  // drawn on a timer of its own
        offscreen.renderer()->settings().occlusionCulling = false;
        const Picture all = renderToPng(world, offscreen, "tiptoe_all.png");
        // The count describes the latest frame, so it must be kept before the second picture
        // overwrites it.
        const size_t allDraws = offscreen.renderer()->lastDrawCalls();
        // Zero hidden draws shows that the setting really was off and that the first picture is a
        // full reference.
        EXPECT_EQ(offscreen.renderer()->lastHiddenDraws(), 0u) << pose.where;
        offscreen.renderer()->settings().occlusionCulling = true;
        const Picture culled = renderToPng(world, offscreen, "tiptoe_culled.png");
        // If nothing were hidden, equal pictures would prove nothing.
        EXPECT_GT(offscreen.renderer()->lastHiddenDraws(), 0u) << pose.where;
        EXPECT_LT(offscreen.renderer()->lastDrawCalls(), allDraws) << pose.where;
        // Counts differing bytes, so one pixel can add up to 3. The tolerance is zero, because a
        // hidden object that should have been seen may show in just a few pixels.
        size_t differ = 0;
        for (size_t i = 0; i < all.rgb.size(); ++i)
            differ += all.rgb[i] != culled.rgb[i] ? 1 : 0;
        EXPECT_EQ(differ, 0u) << pose.where;
    }
}

// The house's walls are drawn by kit models, and the solid box each run of wall names hides the
// rooms behind it as the grey wall boxes did: looking at a wall, most of what lies behind it
// (another room's furniture, floor and walls) is left out, without a pixel changing. Without
// those boxes, half of the draws and more are still made (the mini-map, drawn on a timer of its
// own, is left out).
TEST_F(OffscreenRendererTest, KitWallsHideTheRoomsBehindThem) {
    struct Pose {
        int level;
        const char* where;
        Vec3 eye, target;
    } poses[] = {
        {1, "level 1's living room, facing the hall", {-6, 1.6f, -3.5f}, {3, 1.4f, -3.5f}},
        {1, "level 1's kitchen, facing the bathroom", {5, 1.6f, -4}, {5, 1.4f, 6}},
        {2, "level 2's kitchen, facing the living room", {-5, 1.6f, -1}, {6, 1.4f, -1}},
        {2, "level 2's bedroom, facing the living room", {5, 1.6f, -1}, {-6, 1.4f, -1}},
    };
    // A new level is started for each pose, as the poses lie in two different levels and the
    // camera and HUD are altered along the way.
    for (const Pose& pose : poses) {
        SCOPED_TRACE(pose.where);
        Level1 level;
        ASSERT_NO_FATAL_FAILURE(level.start(pose.level));
        OffscreenRenderer& offscreen = level.offscreen;
        engine::World& world = level.session->world();
        world.runFrames(2 * static_cast<int>(StaticBatches::kSettleFrames));
        world.time().setTimeScale(0);
        // With the interface off, no part of the 3D view is covered, so a wrongly hidden object
        // cannot go unnoticed behind it.
        world.find("HUD")->setActive(false);
        engine::Camera* camera = engine::Camera::main(world);
        ASSERT_NE(camera, nullptr);
        camera->transform().setPosition(pose.eye);
        camera->transform().lookAt(pose.target);
        offscreen.renderer()->settings().miniMap = false;  // drawn on a timer of its own
        offscreen.renderer()->settings().occlusionCulling = false;
        const Picture all = renderToPng(world, offscreen, "tiptoe_walls_all.png");
        const size_t allDraws = offscreen.renderer()->lastDrawCalls();
        offscreen.renderer()->settings().occlusionCulling = true;
        const Picture culled = renderToPng(world, offscreen, "tiptoe_walls_culled.png");
        // Fewer than half of the draws may remain: if 400 are made without culling, at most 199
        // may be made with it.
        EXPECT_LT(offscreen.renderer()->lastDrawCalls() * 2, allDraws)
            << "most of the draws lie behind the wall";
        // The bounds start inside out, so the first differing pixel sets all four. They serve the
        // failure message, to show where on the screen something went missing.
        int differ = 0, minX = kWidth, minY = kHeight, maxX = -1, maxY = -1;
        for (int y = 0; y < all.height; ++y)
            for (int x = 0; x < all.width; ++x) {
                const size_t i = (static_cast<size_t>(y) * all.width + x) * 3;
                // Whole pixels are compared here, so the count and the bounds speak of pixels and
                // not of bytes.
                if (all.rgb[i] == culled.rgb[i] && all.rgb[i + 1] == culled.rgb[i + 1] &&
                    all.rgb[i + 2] == culled.rgb[i + 2])
                    continue;
                ++differ;
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
        EXPECT_EQ(differ, 0) << "pixels differ in (" << minX << ", " << minY << ")-(" << maxX
                             << ", " << maxY << "), rows from the top";
    }
}

// The box is the same throughout and the outline width alone switches the outline on and off, in
// both lighting modes. Pixels show that it appears, and the draw counter shows that width 0 costs
// no draw at all.
TEST_F(OffscreenRendererTest, DrawsAnOutlineAroundAMeshOnlyWhileItsWidthIsAboveZero) {
    engine::World w{engine::frameSystems()};
    engine::SceneObject& eye = w.createObject("Eye");
    eye.setTag("MainCamera");
    eye.transform().setPosition({0, 1, -4});
    auto& camera = eye.addComponent<engine::Camera>();
    camera.setClearColor({0.05f, 0.05f, 0.1f, 1});
    // Unlit grey stays exactly 0.5 in both lighting modes, so the box's own pixel can be checked
    // after the outline is drawn.
    auto grey = unlit({0.5f, 0.5f, 0.5f, 1});
    const Color gold{1, 0.8f, 0.1f, 1};
    grey->setOutlineColor(gold);
    engine::MeshRenderer& outlined = box(w, {0, 1, 0}, {1, 1, 1}, grey);
    OffscreenRenderer offscreen;
    std::string error;
    ASSERT_TRUE(offscreen.create(kWidth, kHeight, error)) << error;
    ASSERT_TRUE(offscreen.attach(w, ShaderLibrary::defaultFolder(), error)) << error;
    offscreen.renderer()->settings().fogDensity = 0;
    const Vec2 screen(kWidth, kHeight);
    auto project = [&](Vec3 world) {
        const Vec3 s = camera.worldToScreenPoint(world, screen);
        return Vec2(s.x, s.y);
    };
    // Pixels in a ring 0.02 to 0.08 out of the box's front face, which the outline of 0.1 covers.
    auto ringColours = [&](const Picture& p, const Color& c) {
        // Samples run along the four sides of the front face, 0.05 outside its edges at 0.5. That
        // is midway across an outline of width 0.1, away from the soft borders on either side.
        int hits = 0, total = 0;
        for (float t = -0.45f; t <= 0.45f; t += 0.05f)
            for (const Vec3 at : {Vec3(0.55f, 1 + t, -0.5f), Vec3(-0.55f, 1 + t, -0.5f),
                                  Vec3(t, 1.55f, -0.5f), Vec3(t, 0.45f, -0.5f)}) {
                hits += glm::distance(p.at(project(at)), Vec3(c.r, c.g, c.b)) < 0.05f ? 1 : 0;
                ++total;
            }
        // The share of samples within 0.05 of the colour, from 0 to 1. With some 76 samples, the
        // limit of 0.95 below forgives about three of them.
        return static_cast<float>(hits) / static_cast<float>(total);
    };
    for (const LightingMode mode : {LightingMode::PerPixel, LightingMode::PerVertex}) {
        offscreen.renderer()->settings().lighting = mode;
        SCOPED_TRACE(mode == LightingMode::PerPixel ? "per pixel" : "per vertex");
        // Width 0 is set again at the start of each round, because the round before left it at
        // 0.1.
        outlined.materialInstance().setFloat(ScenePass::kOutlineWidth, 0);
        const Picture plain = renderToPng(w, offscreen, "tiptoe_no_outline.png");
        EXPECT_EQ(ringColours(plain, gold), 0.0f) << "no outline at width 0";
        EXPECT_EQ(offscreen.renderer()->lastOutlineDraws(), 0u);
        outlined.materialInstance().setFloat(ScenePass::kOutlineWidth, 0.1f);
        const Picture ringed = renderToPng(w, offscreen, "tiptoe_outline.png");
        EXPECT_GT(ringColours(ringed, gold), 0.95f) << "the outline rings the box";
        EXPECT_EQ(offscreen.renderer()->lastOutlineDraws(), 1u);
        // The middle of the front face must stay grey: the outline may show around the box but not
        // over it.
        expectColor(ringed, project({0, 1, -0.5f}), {0.5f, 0.5f, 0.5f, 1}, "the box itself");
        // At x 0.75 the sample is well past the outline, which ends near 0.6, so a rim drawn too
        // wide fails here.
        expectColor(ringed, project({0.75f, 1, -0.5f}), camera.clearColor(), "beyond the outline");
    }
}

TEST_F(OffscreenRendererTest, ThePlayersTorchLightsWhatItPointsAtInTheHouse) {
    Level1 level;
    ASSERT_NO_FATAL_FAILURE(level.start());
    engine::World& world = level.session->world();
    world.runFrames(3);
    world.time().setTimeScale(0);
    engine::SceneObject* player = world.find("Player");
    ASSERT_NE(player, nullptr);
    // The path leads down from the player, and it places the torch under the camera object. Moving
    // the view therefore carries the torch along, which the two pictures below depend on.
    engine::SceneObject* torch = player->findChild("CamHolder/Camera/Torch");
    ASSERT_NE(torch, nullptr);
    ASSERT_NE(torch->getComponent<engine::Light>(), nullptr);
    EXPECT_FALSE(torch->activeSelf()) << "the game starts with the torch off";
    // The interface would cover the middle of the view.
    world.find("HUD")->setActive(false);
    engine::Camera* camera = engine::Camera::main(world);
    ASSERT_NE(camera, nullptr);
    // In the bedroom, facing the wall by the door at the dresser.
    camera->transform().setPosition({-4.5f, 1.6f, 3.5f});
    camera->transform().lookAt({-4.5f, 1.2f, 0});
    // Slightly below the centre of the screen, at (320, 162) counted from the bottom left.
    const Vec2 middle(kWidth * 0.5f, kHeight * 0.45f);
    for (const LightingMode mode : {LightingMode::PerPixel, LightingMode::PerVertex}) {
        level.offscreen.renderer()->settings().lighting = mode;
        SCOPED_TRACE(mode == LightingMode::PerPixel ? "per pixel" : "per vertex");
        // The torch is switched off again for each mode, since the round before left it on. With
        // time frozen, the torch is the one thing that changes between the two pictures.
        torch->setActive(false);
        const Picture dark = renderToPng(world, level.offscreen, "tiptoe_torch_off.png");
        torch->setActive(true);
        const Picture lit = renderToPng(world, level.offscreen, "tiptoe_torch_on.png");
        // The factor asks for a clear gain and the constant keeps it from being trivial in near
        // darkness: from 0.2 the lit pixel must exceed 0.45, and from 0 it must still exceed 0.15.
        EXPECT_GT(brightness(lit, middle), brightness(dark, middle) * 1.5f + 0.15f)
            << brightness(lit, middle) << " against " << brightness(dark, middle);
    }
}

// Each level's tool is a model of several parts (the gift's box, lid and ribbons, the crate's
// slats and lid) and waits to be taken with one outline round the whole of it, as a player
// sees it: the rim rings its silhouette on every side and crosses none of its parts.
TEST_F(OffscreenRendererTest, OutlinesEachLevelsToolAsOneThingWhileItWaitsToBeTaken) {
    // For each tool, a viewpoint looking down at it from about two units away, so that it is large
    // enough on the screen for its rows and columns to be measured.
    const struct {
        int level;
        const char* tool;
        Vec3 eye, at;
    } cases[] = {{1, "Props/GiftBox/Model", {2.0f, 1.5f, -9.0f}, {2.0f, 0.2f, -7.2f}},
                 {2, "Props/RatBox/Model", {-4.8f, 1.5f, -7.8f}, {-4.8f, 0.15f, -6.0f}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        Level1 level;
        ASSERT_NO_FATAL_FAILURE(level.start(c.level));
        engine::World& world = level.session->world();
        world.runFrames(3);
        world.time().setTimeScale(0);
        world.find("HUD")->setActive(false);
        auto* spawner = world.findObjectOfType<LevelSpawner>();
        ASSERT_TRUE(spawner && spawner->builtLevel());
        // The tool is looked up under the object of the built level, so the path starts at "Props"
        // and not at the root of the world.
        engine::SceneObject* tool = spawner->builtLevel()->object().findChild(c.tool);
        ASSERT_NE(tool, nullptr);
        auto* glow = tool->getComponent<ChangeOutlineScript>();
        auto* renderer = tool->getComponent<engine::MeshRenderer>();
        ASSERT_TRUE(glow && renderer && renderer->model());
        // Adds up the primitives of the meshes that the parts use. A model with just one would
        // pass the check for rims between parts without testing anything.
        size_t primitives = 0;
        for (const auto& part : renderer->model()->parts())
            primitives +=
                renderer->model()->meshes()[static_cast<size_t>(part.mesh)].primitives.size();
        ASSERT_GT(primitives, 1u) << "a model of several parts";
        // The widths are set by hand below, so the script's own animation is turned off before
        // that.
        glow->shouldAnimate = false;
        engine::Camera* camera = engine::Camera::main(world);
        ASSERT_NE(camera, nullptr);
        camera->transform().setPosition(c.eye);
        camera->transform().lookAt(c.at);
        // Three pictures follow, of the scene without the tool, with it, and with it outlined.
        // Comparing the first two gives the tool's pixels and comparing the last two gives the
        // outline's, with no need to know any colour beforehand.
        tool->setActive(false);
        const Picture without = renderToPng(world, level.offscreen,
                                            "tiptoe_tool_away_" + std::to_string(c.level) + ".png");
        tool->setActive(true);
        renderer->materialInstance().setFloat(ScenePass::kOutlineWidth, 0);
        const Picture plain = renderToPng(world, level.offscreen,
                                          "tiptoe_tool_plain_" + std::to_string(c.level) + ".png");
        renderer->materialInstance().setFloat(ScenePass::kOutlineWidth, glow->limit);
        const Picture ringed = renderToPng(
            world, level.offscreen, "tiptoe_tool_outline_" + std::to_string(c.level) + ".png");

        // The tool's own pixels, and those the outline changed, within a margin of its bounds
        // on screen (nothing else there moves); rows from the top.
        const int w = plain.width, h = plain.height;
        int x0 = w, x1 = -1, y0 = h, y1 = -1;
        const engine::BoundingBox bounds = renderer->worldBounds();
        // The three bits of the number choose the minimum or maximum on each axis: corner 5 is
        // binary 101, so x and z take the maximum and y the minimum. The projected corners enclose
        // the whole box on the screen because it lies in front of the camera.
        for (int corner = 0; corner < 8; ++corner) {
            const Vec3 p(corner & 1 ? bounds.max.x : bounds.min.x,
                         corner & 2 ? bounds.max.y : bounds.min.y,
                         corner & 4 ? bounds.max.z : bounds.min.z);
            const Vec3 sp = camera->worldToScreenPoint(p, Vec2(w, h));
            x0 = std::min(x0, int(sp.x)), x1 = std::max(x1, int(sp.x));
            y0 = std::min(y0, h - 1 - int(sp.y)), y1 = std::max(y1, h - 1 - int(sp.y));
        }
        // The 16 pixels of margin leave room for the outline, which lies outside the tool's
        // bounds, and the limits keep the loops inside the picture.
        x0 = std::max(0, x0 - 16), x1 = std::min(w - 1, x1 + 16);
        y0 = std::max(0, y0 - 16), y1 = std::min(h - 1, y1 + 16);
        // Tells whether a pixel changed by more than 12 in total over its three channels, out of a
        // possible 765, so that tiny shifts in shade do not count as the tool or its outline.
        auto differ = [](const Picture& a, const Picture& b, size_t i) {
            const size_t k = i * 3;
            return std::abs(int(a.rgb[k]) - int(b.rgb[k])) +
                       std::abs(int(a.rgb[k + 1]) - int(b.rgb[k + 1])) +
                       std::abs(int(a.rgb[k + 2]) - int(b.rgb[k + 2])) >
                   12;
        };
        // Both masks cover the whole picture, though only the rectangle around the tool is filled
        // in; everything else stays 0 and reads as unchanged.
        std::vector<uint8_t> item(static_cast<size_t>(w) * h), rim(item.size());
        int top = h, bottom = -1, left = w, right = -1;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const size_t i = static_cast<size_t>(y) * w + x;
                item[i] = differ(without, plain, i);
                rim[i] = differ(plain, ringed, i);
                // The rim is recorded before this skip, since most of it lies on pixels that do
                // not belong to the tool. The bounds that follow are those of the tool alone.
                if (!item[i]) continue;
                top = std::min(top, y), bottom = std::max(bottom, y);
                left = std::min(left, x), right = std::max(right, x);
            }
        // If the tool were not seen, the bounds would still be inside out and this difference
        // negative, so the test stops before measuring anything.
        ASSERT_GT(bottom - top, 10) << "the tool is in view";
        ASSERT_GT(right - left, 10) << "the tool is in view";
        // A point outside the picture counts as unset, so the checks can look a few pixels past an
        // edge without testing for it.
        auto in = [&](const std::vector<uint8_t>& m, int x, int y) {
            return x >= 0 && y >= 0 && x < w && y < h && m[static_cast<size_t>(y) * w + x];
        };
        // Every row of the tool's upper half has the rim just beside its leftmost and rightmost
        // pixels, and every column (but those at the ends) just above its top one; lower down
        // the floor it stands on hides the hull, as it hides a shadow.
        int rows = 0, ringedRows = 0, columns = 0, ringedColumns = 0;
        // The top two rows are skipped, where the silhouette may be a pixel or two wide, and the
        // loop stops halfway down.
        for (int y = top + 2; y <= (top + bottom) / 2; ++y) {
            int l = left, r = right;
            while (!in(item, l, y))
                ++l;
            while (!in(item, r, y))
                --r;
            ++rows;
            // A row counts when both sides have a rim pixel one or two steps out: with the tool
            // starting at x 100, that is 98 or 99. The second step allows for a blended pixel
            // right at the edge.
            ringedRows += (in(rim, l - 2, y) || in(rim, l - 1, y)) &&
                          (in(rim, r + 1, y) || in(rim, r + 2, y));
        }
        for (int x = left + 3; x <= right - 3; ++x) {
            int t = top;
            while (t <= bottom && !in(item, x, t))
                ++t;
            // A column in which the tool has no pixel is left out of both counts.
            if (t > bottom) continue;
            ++columns;
            // Rows count from the top, so smaller numbers are higher up.
            ringedColumns += in(rim, x, t - 1) || in(rim, x, t - 2);
        }
        // More than nine tenths must be ringed: of 50 rows, at least 46. Multiplying before
        // dividing keeps the whole-number rounding small, and if no row was measured the check
        // fails.
        EXPECT_GT(ringedRows, rows * 9 / 10) << ringedRows << " of " << rows << " rows";
        EXPECT_GT(ringedColumns, columns * 9 / 10)
            << ringedColumns << " of " << columns << " columns";
        // Inside the silhouette, away from its edge, the outline draws nothing: no rim round a
        // part seen against another.
        int inside = 0, crossed = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x) {
                // A pixel is deep inside when the tool also covers the three pixels to its left,
                // right, top and bottom. This keeps the outline's inner border, which may blend
                // into the silhouette, out of the count.
                bool deep = true;
                for (int d = -3; d <= 3 && deep; ++d)
                    deep = in(item, x + d, y) && in(item, x, y + d);
                if (!deep) continue;
                ++inside;
                crossed += in(rim, x, y);
            }
        // Besides showing that there is an inside to judge, this makes the limit below at least 1,
        // so a count of no crossed pixels can pass.
        EXPECT_GT(inside, 50);
        // Less than 2 percent may change: of 1000 inner pixels, at most 19.
        EXPECT_LT(crossed, inside / 50) << crossed << " of " << inside << " pixels inside it";
        // The rim is the outline's colour.
        const Color& gold = renderer->material()->outlineColor();
        // Pixels on the tool itself are left out, as the outline can blend with the tool's colour
        // there.
        int rimPixels = 0, golden = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (in(rim, x, y) && !in(item, x, y)) {
                    ++rimPixels;
                    // The outline's colour, dimmed a little by the night's fog.
                    const Vec3 c = ringed.at(Vec2(x + 0.5f, h - 1 - y + 0.5f));
                    const Vec3 g(gold.r, gold.g, gold.b);
                    // Dividing by red compares the hue regardless of brightness: (1, 0.8, 0.1)
                    // dimmed to (0.9, 0.72, 0.09) gives the same ratios again. The small floor
                    // avoids a division by zero on pixels without red, and the second condition
                    // rejects those that match in hue but are far too dark.
                    golden +=
                        glm::length(c / std::max(c.r, 1e-3f) - g / g.r) < 0.25f && c.r > 0.5f * g.r;
                }
        EXPECT_GT(golden, rimPixels * 3 / 4) << golden << " of " << rimPixels;
    }
}

// Level 1's mini-map draws the house from above rarely and copies the square around the viewer
// every frame: after a walk across the garden (past the margin, so the plan is drawn again on
// the way, and on past it, so the square is copied from off its centre) the map shows what a
// map drawn afresh at the end shows, and it is no empty square.
TEST_F(OffscreenRendererTest, TheMiniMapAfterAWalkIsTheMapDrawnThereAfresh) {
    // About 9.5 units apart, walked in 20 equal steps of nearly half a unit.
    const Vec3 from{-2, 1.6f, -14}, to{7, 1.6f, -11};
    // Brings both levels into the same state, with geometry merged, time frozen and the interface
    // off, so the maps can differ only through the way the camera took. The camera returned may be
    // null, which the callers check.
    auto settle = [](Level1& level) {
        engine::World& world = level.session->world();
        world.runFrames(2 * static_cast<int>(StaticBatches::kSettleFrames));
        world.time().setTimeScale(0);
        world.find("HUD")->setActive(false);
        return engine::Camera::main(world);
    };
    // The map's place is worked out from default settings, so it fits as long as the tests leave
    // the renderer's own mini-map layout alone. Pixels are listed row by row from the bottom, in
    // the same order for both pictures.
    auto mapOf = [](const Picture& p) {
        const engine::Rect r = GlRenderer::miniMapRect(Vec2(kWidth, kHeight), RenderSettings{});
        std::vector<Vec3> out;
        for (int y = static_cast<int>(r.min.y); y < static_cast<int>(r.max.y); ++y)
            for (int x = static_cast<int>(r.min.x); x < static_cast<int>(r.max.x); ++x)
                out.push_back(p.at(Vec2(x, y)));
        return out;
    };

    Level1 walked;
    ASSERT_NO_FATAL_FAILURE(walked.start());
    engine::Camera* camera = settle(walked);
    ASSERT_NE(camera, nullptr);
    // Counts colours after cutting each channel to 16 levels of 4 bits, so slight shading does not
    // pass for detail. (1, 0.5, 0) becomes 15 * 256 + 7 * 16 + 0 = 3952.
    auto shadesOf = [](const std::vector<Vec3>& map) {
        std::set<int> shades;
        for (const Vec3& c : map)
            shades.insert(static_cast<int>(c.x * 15) * 256 + static_cast<int>(c.y * 15) * 16 +
                          static_cast<int>(c.z * 15));
        return shades.size();
    };
    Picture last;
    // Then standing a moment: the square is copied a few times a second.
    for (int step = 0; step <= 24; ++step) {
        // The target is reached at step 20 and the cap holds it there for the last four frames.
        // Since every step is drawn, the map has to keep up along the way, and the last picture is
        // the one compared.
        camera->transform().setPosition(glm::mix(from, to, std::min(step, 20) / 20.0f));
        last = renderToPng(walked.session->world(), walked.offscreen, "tiptoe_map_walk.png");
        // Near the start the plan drawn as the level came in shows the house once it settled.
        if (step == 0) {
            EXPECT_GE(shadesOf(mapOf(last)), 8u) << "the map at the start";
        }
    }
    // The first level stays alive beside this one, because its camera's rotation is still needed
    // below.
    Level1 fresh;
    ASSERT_NO_FATAL_FAILURE(fresh.start());
    engine::Camera* freshCamera = settle(fresh);
    ASSERT_NE(freshCamera, nullptr);
    freshCamera->transform().setPosition(to);
    // The same rotation as at the end of the walk, so that the viewer's direction cannot make the
    // maps differ.
    freshCamera->transform().setRotation(camera->transform().rotation());
    const Picture afresh = renderToPng(fresh.session->world(), fresh.offscreen, "tiptoe_map.png");

    const std::vector<Vec3> a = mapOf(last), b = mapOf(afresh);
    // Equal sizes make the shared index valid, and a map with pixels in it keeps the mean below
    // from dividing by zero.
    ASSERT_EQ(a.size(), b.size());
    ASSERT_FALSE(a.empty());
    float difference = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        const Vec3 d = glm::abs(a[i] - b[i]);
        difference += d.x + d.y + d.z;
    }
    // Two blank maps would agree perfectly, so the fresh one must show some variety first.
    EXPECT_GE(shadesOf(b), 8u) << "the map shows the house and the garden, not a blank";
    // The plans are drawn from points a fraction of a pixel apart, so edges may differ a little.
    EXPECT_LT(difference / static_cast<float>(3 * a.size()), 0.02f);
}
