#pragma once
// A small UI world for the UI tests: one canvas on a 1280 x 720 screen (one canvas unit per
// pixel unless a test changes the screen), elements placed by centre and size from the
// canvas's bottom-left corner, and pointer helpers that feed Input and step one frame.
#include <string>

#include "engine/core/World.h"
#include "engine/data/Registry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiSystem.h"

namespace uitest {

using namespace engine;

struct UiScene {
    // The UI alone: with no physics to take them, world taps stay pending for the test to see.
    World world{SystemList().add<UiSystem>()};
    // Types before the components made below, so they carry their registered descriptions.
    bool registered = (registerUiComponents(world.registry()), true);
    UiSystem& ui;
    Input& input;
    SceneObject& root;
    Canvas& canvas;

    explicit UiScene(Vec2 screen = {1280, 720})
        : ui(world.system<UiSystem>()),
          input(ui.input()),
          root(world.createObject("Canvas")),
          canvas(root.addComponent<Canvas>()) {
        ui.setScreenSize(screen);
        root.addComponent<RectTransform>();
    }

    /// An element anchored at the parent's bottom-left corner, centred at `centre`.
    RectTransform& element(const std::string& name, Vec2 centre, Vec2 size,
                           SceneObject* parent = nullptr) {
        SceneObject& o = (parent ? *parent : root).createChild(name);
        RectTransform& rt = o.addComponent<RectTransform>();
        rt.setAnchors(Vec2(0), Vec2(0));
        rt.setAnchoredPosition(centre);
        rt.setSizeDelta(size);
        return rt;
    }
    /// An element with an image, so the pointer hits it.
    RectTransform& graphic(const std::string& name, Vec2 centre, Vec2 size,
                           SceneObject* parent = nullptr) {
        RectTransform& rt = element(name, centre, size, parent);
        rt.object().addComponent<Image>();
        return rt;
    }
    template <class T>
    T& control(const std::string& name, Vec2 centre, Vec2 size, SceneObject* parent = nullptr) {
        return graphic(name, centre, size, parent).object().template addComponent<T>();
    }

    void press(Vec2 p) {
        input.pointerDown(p);
        world.step();
    }
    void move(Vec2 p) {
        input.pointerMove(p);
        world.step();
    }
    void release(Vec2 p) {
        input.pointerUp(p);
        world.step();
    }
    void tap(Vec2 p) {
        input.pointerDown(p);
        input.pointerUp(p);
        world.step();
    }
};

}  // namespace uitest
