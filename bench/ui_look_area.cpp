// Finding the look area the desktop loop drags its virtual finger over: asking the UI, which
// finds it again only when controls change, against scanning every object as each frame once
// did (a HUD of a few controls in a world of 3,000 objects, the look area created last).
#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "engine/data/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LookArea.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiSystem.h"

using namespace engine;

namespace {

struct HudScene {
    World world{SystemList().add<UiSystem>()};
    HudScene() {
        registerUiComponents(world.registry());
        for (int i = 0; i < 3000; ++i)
            world.createObject("prop");
        SceneObject& canvas = world.createObject("Canvas");
        canvas.addComponent<Canvas>();
        canvas.addComponent<RectTransform>();
        for (const char* name : {"Use", "Hide", "Run"}) {
            SceneObject& b = canvas.createChild(name);
            b.addComponent<RectTransform>();
            b.addComponent<Button>();
        }
        SceneObject& look = canvas.createChild("Look");
        look.addComponent<RectTransform>();
        look.addComponent<LookArea>();
        world.step();
    }
};

void BM_LookAreaByScanningObjects(benchmark::State& state) {
    HudScene scene;
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.world.findObjectOfType<LookArea>());
}
BENCHMARK(BM_LookAreaByScanningObjects);

void BM_LookAreaFromTheUi(benchmark::State& state) {
    HudScene scene;
    UiSystem& ui = scene.world.system<UiSystem>();
    for (auto _ : state)
        benchmark::DoNotOptimize(ui.lookArea());
}
BENCHMARK(BM_LookAreaFromTheUi);

}  // namespace

BENCHMARK_MAIN();
