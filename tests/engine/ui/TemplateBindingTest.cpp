// UI bindings written in a template reach the copy's own components, whatever the placing
// scene's roots are; a binding the placing scene sets uses the scene's paths.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/data/Registry.h"
#include "engine/data/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiSystem.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

// Each instance keeps its own tally, so the counter that moved shows which object a click's
// binding resolved to.
class Counter : public Component {
public:
    int clicks = 0;
    void Count() { ++clicks; }
    static void describe(Description<Counter>& d) { d.op("Count", &Counter::Count); }
};

TEST(TemplateBinding, ATemplatesBindingsReachTheCopysOwnComponents) {
    TempDir content;
    World world{SystemList().add<UiSystem>()};
    registerUiComponents(world.registry());
    // The JSON below names this type, so it has to be registered before loadScene builds the
    // components.
    world.registry().add<Counter>("Counter");
    world.assets().setRoot(content.path());
    content.write("prefabs/panel.json", R"({ "name": "Panel",
      "components": [ { "type": "Counter" } ],
      "children": [ { "name": "Ok", "components": [ { "type": "RectTransform" },
        { "type": "Button", "onClick": [ { "target": ".", "operation": "Count" } ] } ] } ] })");
    // A uses the template unchanged, while B replaces the onClick list of its Ok button. Score
    // sits at the scene's root, outside both copies.
    content.write("scenes/two.json", R"({ "objects": [
      { "name": "Score", "components": [ { "type": "Counter" } ] },
      { "template": "prefabs/panel.json", "name": "A" },
      { "template": "prefabs/panel.json", "name": "B",
        "overrides": { "Ok": { "components": { "Button": {
          "onClick": [ { "target": "Score", "operation": "Count" } ] } } } } }
    ] })");
    std::string error;
    ASSERT_TRUE(SceneLoader(world).loadScene("scenes/two.json", &error)) << error;
    auto counter = [&](const char* name) { return world.find(name)->getComponent<Counter>(); };
    // Both copies have a child called Ok, so the lookup starts from the named panel; the name Ok
    // alone would not tell them apart.
    auto ok = [&](const char* panel) {
        return world.find(panel)->findChild("Ok")->getComponent<Button>();
    };
    ok("A")->click();
    ok("A")->click();
    ok("B")->click();
    EXPECT_EQ(counter("A")->clicks, 2) << "the template's binding calls the copy's own counter";
    // Zero here, with one click on Score, shows that the override replaces the template's binding
    // instead of adding to it.
    EXPECT_EQ(counter("B")->clicks, 0) << "an override's binding is the scene's";
    EXPECT_EQ(counter("Score")->clicks, 1);
}

}  // namespace
