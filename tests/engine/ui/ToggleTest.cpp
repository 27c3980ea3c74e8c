/*
 * Runs a Toggle through taps and direct setters and checks its state, its checkmark and who is
 * told of a change. A resolved binding records into SoundSwitch and a code listener records into a
 * list, so comparing the two shows the order of the calls. Input goes through UiScene, whose
 * helpers step one frame each.
 */
#include "engine/ui/Toggle.h"

#include <gtest/gtest.h>

#include "UiTestScene.h"

using namespace engine;
using uitest::UiScene;

namespace {

class SoundSwitch : public Component {
public:
    std::vector<bool> seen;
    void SetMusic(bool on) { seen.push_back(on); }
    static void describe(Description<SoundSwitch>& d) { d.op("SetMusic", &SoundSwitch::SetMusic); }
};

TEST(Toggle, ClickFlipsItAndNotifiesBindingsThenListeners) {
    UiScene s;
    s.world.registry().add<SoundSwitch>("SoundSwitch");
    Toggle& toggle = s.control<Toggle>("Music", {100, 100}, {50, 50});
    SoundSwitch& sound = s.root.createChild("Sound").addComponent<SoundSwitch>();
    UiBinding b;
    b.operation = "SetMusic";
    std::string error;
    ASSERT_TRUE(resolveBinding(b, sound, ArgKind::Bool, error)) << error;
    toggle.onValueChanged.push_back(b);
    SceneObject& check = s.element("Check", {100, 100}, {10, 10}, &toggle.object()).object();
    toggle.checkmark = &check;
    std::vector<std::string> order;
    toggle.valueChanged().add([&](bool on) {
        order.push_back(std::string("code ") + (on ? "on" : "off"));
        // The listener has just added its own line, so on the first click both sizes are 1 only if
        // the binding has already recorded.
        EXPECT_EQ(sound.seen.size(), order.size()) << "the binding ran first";
    });

    s.tap({100, 100});
    EXPECT_TRUE(toggle.isOn);
    EXPECT_TRUE(check.activeSelf()) << "the checkmark shows while on";
    s.tap({100, 100});
    EXPECT_FALSE(toggle.isOn);
    EXPECT_FALSE(check.activeSelf());
    EXPECT_EQ(sound.seen, (std::vector<bool>{true, false})) << "the binding gets the new state";
    EXPECT_EQ(order, (std::vector<std::string>{"code on", "code off"}));

    // The silent setter turns it on, so setIsOn(true) finds nothing to change and order stays at
    // two lines.
    toggle.setIsOnWithoutNotify(true);
    toggle.setIsOn(true);
    EXPECT_EQ(order.size(), 2u) << "no change, no event";
    toggle.interactable = false;
    s.tap({100, 100});
    EXPECT_TRUE(toggle.isOn);
    // The press lands while the toggle is disabled, and the release is far outside its 75..125
    // square.
    s.press({100, 100});
    toggle.interactable = true;
    s.release({300, 300});
    EXPECT_TRUE(toggle.isOn) << "released elsewhere";
}

}  // namespace
