#include "engine/ui/Slider.h"

#include <gtest/gtest.h>

#include "UiTestScene.h"

using namespace engine;
using uitest::UiScene;

namespace {

class Volume : public Component {
public:
    std::vector<float> seen;
    void SetVolume(float v) { seen.push_back(v); }
    static void describe(Description<Volume>& d) { d.op("SetVolume", &Volume::SetVolume); }
};

// A slider 200 wide centred at x 300: its left end is x 200, its right end x 400.
struct SliderScene {
    UiScene s;
    Slider& slider = s.control<Slider>("Volume", {300, 100}, {200, 40});
    RectTransform& fill = s.element("Fill", {300, 100}, {0, 0}, &slider.object());
    SliderScene() {
        slider.minValue = 0;
        slider.maxValue = 10;
        slider.fill = &fill;
    }
};

TEST(Slider, PressJumpsAndDragCarriesTheValueWithinTheRange) {
    struct Case {
        std::vector<float> xs;  // press at the first, drag through the rest
        bool wholeNumbers;
        float value;
    };
    const Case cases[] = {
        {{250}, false, 2.5f},       // a press jumps to its place
        {{250, 350}, false, 7.5f},  // a drag carries it along
        {{250, 900}, false, 10},    // past the right end: the maximum
        {{250, 50}, false, 0},      // past the left end: the minimum
        {{262, 270}, true, 4},      // whole numbers round
    };
    for (const Case& c : cases) {
        SliderScene t;
        t.slider.wholeNumbers = c.wholeNumbers;
        t.s.press({c.xs[0], 100});
        for (size_t i = 1; i < c.xs.size(); ++i)
            t.s.move({c.xs[i], 100});
        t.s.release({c.xs.back(), 100});
        EXPECT_FLOAT_EQ(t.slider.value, c.value) << "ending at x " << c.xs.back();
        EXPECT_FLOAT_EQ(t.fill.anchorMax.x, c.value / 10) << "the fill follows the value";
    }
}

TEST(Slider, ChangesCallBindingsThenListenersAndOnlyOnAChange) {
    SliderScene t;
    t.s.world.registry().add<Volume>("Volume");
    Volume& volume = t.s.root.createChild("Sound").addComponent<Volume>();
    UiBinding b;
    b.operation = "SetVolume";
    std::string error;
    ASSERT_TRUE(resolveBinding(b, volume, ArgKind::Float, error)) << error;
    t.slider.onValueChanged.push_back(b);
    std::vector<float> heard;
    t.slider.valueChanged().add([&](float v) {
        heard.push_back(v);
        EXPECT_EQ(volume.seen.size(), heard.size()) << "the binding ran first";
    });

    t.s.tap({300, 100});
    t.slider.setValue(5);  // the same value: no event
    t.slider.setValue(8);
    t.slider.setValueWithoutNotify(1);
    EXPECT_FLOAT_EQ(t.fill.anchorMax.x, 0.1f);
    t.slider.interactable = false;
    t.s.tap({400, 100});
    EXPECT_FLOAT_EQ(t.slider.value, 1) << "not interactable";
    EXPECT_EQ(volume.seen, (std::vector<float>{5, 8}));
    EXPECT_EQ(heard, (std::vector<float>{5, 8}));
}

}  // namespace
