/*
 * Dresses a world that has no camera with what is needed to walk around in it. The entry point at
 * the end finds or makes the player, hangs a camera on it, adds the controller, then builds the
 * room, the neighbour's figure, the map markers and the HUD from the helpers above it. The
 * controller ties the parts together through plain pointers to the camera object and HUD widgets,
 * so those have to stay alive as long as it uses them. The HUD comes after the controller because
 * it fills most of those pointers in.
 */
#include "frontend/PreviewScene.h"

#include <memory>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MiniMapMarker.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/LookArea.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frontend/PreviewController.h"
#include "player/HintManager.h"

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// The result is const and shared, so one material can serve many shapes, and its properties have
// to be set here, before it is handed out. Zero emission leaves the property unset.
std::shared_ptr<const engine::Material> material(Color c, float emission = 0) {
    auto m = std::make_shared<engine::Material>(c);
    if (emission > 0) m->setFloat("_Emission", emission);
    return m;
}

// Position and scale are relative to `parent`; the quaternion is the identity, w first, so shapes
// stay aligned with their parent's axes.
SceneObject& shape(engine::World& w, SceneObject* parent, const char* name,
                   engine::PrimitiveShape s, Vec3 position, Vec3 scale,
                   const std::shared_ptr<const engine::Material>& m) {
    SceneObject& o = w.createObject(name, parent);
    o.transform().setLocal(position, engine::Quat(1, 0, 0, 0), scale);
    auto& r = o.addComponent<engine::MeshRenderer>();
    r.setShape(s);
    r.setMaterial(m);
    return o;
}

engine::Light& light(engine::World& w, SceneObject* parent, const char* name,
                     engine::LightType type, Vec3 position, Vec3 euler, Color c, float intensity,
                     float range) {
    SceneObject& o = w.createObject(name, parent);
    o.transform().setLocalPosition(position);
    o.transform().setLocalEulerAngles(euler);
    auto& l = o.addComponent<engine::Light>();
    l.setLightType(type);
    l.setColor(c);
    l.setIntensity(intensity);
    l.setRange(range);
    return l;
}

void marker(SceneObject& o, Color c) {
    auto& m = o.addComponent<engine::MiniMapMarker>();
    m.color = c;
}

// Equal anchors pin a rect to one point, and `size` is then its size; with anchors apart it
// stretches with the parent, and `size` is added to the stretched size.
engine::RectTransform& rect(SceneObject& o, Vec2 anchorMin, Vec2 anchorMax, Vec2 position,
                            Vec2 size, Vec2 pivot = Vec2(0.5f)) {
    auto& rt = o.addComponent<engine::RectTransform>();
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.pivot = pivot;
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return rt;
}

engine::Text& label(engine::World& w, SceneObject& parent, const std::string& text, Color c,
                    int maxSize, engine::Alignment align = engine::Alignment::MiddleCenter) {
    SceneObject& o = w.createObject("Label", &parent);
    // Fills the parent less a margin: in a 150 by 150 button the text gets 134 by 142.
    rect(o, Vec2(0), Vec2(1), Vec2(0), Vec2(-16, -8));
    auto& t = o.addComponent<engine::Text>();
    t.text = text;
    t.color = c;
    t.bestFit = true;
    t.minSize = 10;
    t.maxSize = maxSize;
    t.alignment = align;
    t.raycastTarget = false;
    return t;
}

// A HUD button that holds a key down while pressed, as the keyboard would.
void keyButton(engine::World& w, SceneObject& canvas, const char* name, const char* text,
               Vec2 position, engine::Key key) {
    SceneObject& o = w.createObject(name, &canvas);
    rect(o, Vec2(1, 0), Vec2(1, 0), position, Vec2(150, 150));
    auto& image = o.addComponent<engine::Image>();
    image.color = {0.96f, 0.76f, 0.22f, 0.92f};
    auto& b = o.addComponent<engine::Button>();
    // The callbacks keep a bare pointer, so the world's Input has to outlive the button. Press and
    // release are passed on as a pair; without the second the key would stay held.
    engine::Input* input = &engine::Input::of(w);
    b.pressedDown().add([input, key] { input->keyDown(key); });
    b.releasedUp().add([input, key] { input->keyUp(key); });
    label(w, o, text, {0.12f, 0.1f, 0.08f, 1}, 40);
}

void buildRoom(engine::World& w, SceneObject& root) {
    const auto floor = material({0.36f, 0.27f, 0.19f, 1});
    const auto plaster = material({0.74f, 0.71f, 0.64f, 1});
    const auto fabric = material({0.62f, 0.16f, 0.14f, 1});
    const auto wood = material({0.45f, 0.3f, 0.18f, 1});
    const auto metal = material({0.55f, 0.58f, 0.62f, 1});
    const auto linen = material({0.82f, 0.84f, 0.9f, 1});
    const auto glow = material({1.0f, 0.85f, 0.55f, 1}, 1.5f);
    const auto brick = material({0.42f, 0.2f, 0.15f, 1});

    shape(w, &root, "Floor", engine::PrimitiveShape::Plane, {0, 0, 0}, {2, 1, 2}, floor);
    // The north and south walls are 20.4 wide, reaching 10.2 each way, to close the corners past
    // the side walls' outer faces at 10.1.
    shape(w, &root, "WallNorth", engine::PrimitiveShape::Box, {0, 1.5f, 10}, {20.4f, 3, 0.2f},
          plaster);
    shape(w, &root, "WallSouth", engine::PrimitiveShape::Box, {0, 1.5f, -10}, {20.4f, 3, 0.2f},
          plaster);
    shape(w, &root, "WallEast", engine::PrimitiveShape::Box, {10, 1.5f, 0}, {0.2f, 3, 20}, plaster);
    shape(w, &root, "WallWest", engine::PrimitiveShape::Box, {-10, 1.5f, 0}, {0.2f, 3, 20},
          plaster);
    shape(w, &root, "KitchenWall", engine::PrimitiveShape::Box, {7, 1.5f, -1}, {6, 3, 0.2f},
          plaster);
    shape(w, &root, "BedroomWall", engine::PrimitiveShape::Box, {-4, 1.5f, 5}, {8, 3, 0.2f},
          plaster);

    shape(w, &root, "Sofa", engine::PrimitiveShape::Box, {-3, 0.4f, 3}, {2.2f, 0.8f, 0.9f}, fabric);
    shape(w, &root, "SofaBack", engine::PrimitiveShape::Box, {-3, 0.8f, 3.4f}, {2.2f, 0.8f, 0.2f},
          fabric);
    shape(w, &root, "Counter", engine::PrimitiveShape::Box, {6.5f, 0.45f, -5}, {3, 0.9f, 0.7f},
          wood);
    shape(w, &root, "Bin", engine::PrimitiveShape::Cylinder, {8.8f, 0.4f, -3}, {0.5f, 0.4f, 0.5f},
          metal);
    shape(w, &root, "Bed", engine::PrimitiveShape::Box, {2, 0.3f, 7.5f}, {1.8f, 0.6f, 2.2f}, linen);
    shape(w, &root, "Table", engine::PrimitiveShape::Cylinder, {-1, 0.38f, -3}, {1.2f, 0.38f, 1.2f},
          wood);
    shape(w, &root, "Ball", engine::PrimitiveShape::Sphere, {-1, 0.95f, -3}, {0.4f, 0.4f, 0.4f},
          fabric);
    shape(w, &root, "Fireplace", engine::PrimitiveShape::Box, {-9.5f, 0.6f, -4}, {0.8f, 1.2f, 2},
          brick);
    shape(w, &root, "LampPole", engine::PrimitiveShape::Cylinder, {-5.5f, 0.7f, 2.5f},
          {0.08f, 0.7f, 0.08f}, metal);
    shape(w, &root, "LampShade", engine::PrimitiveShape::Sphere, {-5.5f, 1.5f, 2.5f},
          {0.45f, 0.45f, 0.45f}, glow);

    // The prank tool, and where it goes.
    SceneObject& cushion =
        shape(w, &root, "Cushion", engine::PrimitiveShape::Sphere, {5.5f, 1.0f, -5},
              {0.45f, 0.15f, 0.45f}, material({0.9f, 0.35f, 0.6f, 1}, 0.3f));
    marker(cushion, {0.3f, 1, 0.4f, 1});

    light(w, &root, "Moon", engine::LightType::Directional, {0, 10, 0}, {50, -30, 0},
          {0.55f, 0.62f, 0.85f, 1}, 0.35f, 0);
    light(w, &root, "Lamp", engine::LightType::Point, {-5.5f, 1.5f, 2.5f}, {0, 0, 0},
          {1, 0.8f, 0.55f, 1}, 1.3f, 6);
    // Pitched 90 degrees to point straight down at the counter from just below the wall tops.
    light(w, &root, "KitchenLight", engine::LightType::Spot, {6.5f, 2.9f, -5}, {90, 0, 0},
          {0.9f, 0.95f, 1, 1}, 1.6f, 5)
        .setSpotAngle(70);
    light(w, &root, "BedsideLight", engine::LightType::Point, {3.5f, 0.9f, 8.5f}, {0, 0, 0},
          {0.7f, 0.75f, 1, 1}, 0.7f, 4);
    light(w, &root, "FireGlow", engine::LightType::Point, {-8.8f, 0.8f, -4}, {0, 0, 0},
          {1, 0.5f, 0.2f, 1}, 1.4f, 5);

    // The fireplace is a solid box whose front face is at x = -9.1, so the flames start at -8.9,
    // just outside it.
    SceneObject& fire = w.createObject("Fire", &root);
    fire.transform().setLocalPosition({-8.9f, 0.3f, -4});
    auto& emitter = fire.addComponent<engine::ParticleEmitter>();
    // At 40 a second, each living 0.9 seconds, about 36 particles are alive at once.
    emitter.setRate(40);
    emitter.setLifetime(0.9f);
    emitter.setStartSize(0.45f);
    emitter.setColor({1, 0.45f, 0.12f, 0.8f});
}

void buildHud(engine::World& w, PreviewController& controller) {
    SceneObject& canvasObject = w.createObject("PreviewHud");
    canvasObject.addComponent<engine::Canvas>();

    // Covers the right 65 percent of the canvas at full height; the two key buttons lie within it
    // and are created after it.
    SceneObject& look = w.createObject("LookArea", &canvasObject);
    rect(look, Vec2(0.35f, 0), Vec2(1, 1), Vec2(0), Vec2(0));
    controller.lookArea = &look.addComponent<engine::LookArea>();

    SceneObject& stick = w.createObject("Joystick", &canvasObject);
    rect(stick, Vec2(0), Vec2(0), Vec2(190, 190), Vec2(230, 230));
    auto& joystick = stick.addComponent<engine::Joystick>();
    joystick.radius = 100;
    controller.joystick = &joystick;

    // Offsets run from the bottom right corner to each button's centre. The first spans y 205 to
    // 355 and the second 55 to 205, so they sit diagonally without overlapping.
    keyButton(w, canvasObject, "InteractButton", "Use", Vec2(-110, 280), engine::Key::E);
    keyButton(w, canvasObject, "HideButton", "Hide", Vec2(-280, 130), engine::Key::H);

    SceneObject& hint = w.createObject("Hint", &canvasObject);
    rect(hint, Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0, -60), Vec2(620, 70));
    auto& hintBack = hint.addComponent<engine::Image>();
    hintBack.color = {0, 0, 0, 0.45f};
    hintBack.raycastTarget = false;
    std::string hintText = "Sneak in. Find the prank tool.";
    // The hint is read once, here; a later change of `shownHint` does not reach this label.
    if (auto* hints = w.findObjectOfType<HintManager>(true); hints && !hints->shownHint.empty())
        hintText = hints->shownHint;
    label(w, hint, hintText, {1, 1, 1, 1}, 34);

    SceneObject& bar = w.createObject("Stamina", &canvasObject);
    rect(bar, Vec2(0, 1), Vec2(0, 1), Vec2(40, -40), Vec2(300, 26), Vec2(0, 1));
    auto& barBack = bar.addComponent<engine::Image>();
    barBack.color = {0, 0, 0, 0.5f};
    barBack.raycastTarget = false;
    SceneObject& fill = w.createObject("Fill", &bar);
    // Leaves a border of 3 on each side: 294 by 20 inside 300 by 26.
    rect(fill, Vec2(0), Vec2(1), Vec2(0), Vec2(-6, -6));
    auto& fillImage = fill.addComponent<engine::Image>();
    fillImage.color = {0.35f, 0.85f, 0.45f, 0.95f};
    fillImage.imageType = engine::ImageType::Filled;
    fillImage.raycastTarget = false;
    controller.staminaBar = &fillImage;

    SceneObject& paused = w.createObject("Paused", &canvasObject);
    rect(paused, Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(500, 120));
    label(w, paused, "Paused", {1, 1, 1, 0.95f}, 80);
    paused.setActive(false);
    controller.pausedLabel = &paused;
}

}  // namespace

bool PreviewScene::dressIfBare(engine::World& w) {
    // Comes before anything is made, and since a camera is added below, a second call on the same
    // world changes nothing.
    if (w.findObjectOfType<engine::Camera>(true)) return false;

    SceneObject* player = w.findWithTag("Player", true);
    // A player already in the scene keeps its place and heading; the fallback position lies inside
    // the controller's 9.5 walking limit.
    if (!player) {
        player = &w.createObject("Player");
        player->setTag("Player");
        player->transform().setPosition({-6, 0, -6});
    }
    // A child of the player, so it inherits the yaw and needs only its own pitch.
    SceneObject& eye = w.createObject("MainCamera", player);
    eye.setTag("MainCamera");
    eye.transform().setLocalPosition({0, 1.6f, 0});
    auto& camera = eye.addComponent<engine::Camera>();
    camera.setFieldOfView(65);
    // The room's diagonal is about 28.3, well inside the far plane; the near one suits a player
    // who can come within 0.4 of an outer wall.
    camera.setClipPlanes(0.05f, 60);
    camera.setClearColor({0.03f, 0.04f, 0.09f, 1});
    eye.addComponent<engine::AudioListener>();
    auto& controller = player->addComponent<PreviewController>();
    controller.cameraObject = &eye;

    SceneObject& room = w.createObject("PreviewRoom");
    buildRoom(w, room);

    // The shapes are children of the tagged object, so the figure moves with it; without an enemy
    // this is skipped.
    if (SceneObject* neighbour = w.findWithTag("Enemy", true)) {
        const auto coat = material({0.25f, 0.32f, 0.48f, 1});
        shape(w, neighbour, "Body", engine::PrimitiveShape::Capsule, {0, 0.9f, 0},
              {0.6f, 0.9f, 0.6f}, coat);
        shape(w, neighbour, "Head", engine::PrimitiveShape::Sphere, {0, 1.95f, 0},
              {0.4f, 0.4f, 0.4f}, material({0.85f, 0.66f, 0.52f, 1}));
        marker(*neighbour, {1, 0.2f, 0.15f, 1});
    }
    for (SceneObject* wp : w.findAllWithTag("WayPoint", true))
        marker(*wp, {1, 0.85f, 0.2f, 0.8f});
    buildHud(w, controller);
    return true;
}
