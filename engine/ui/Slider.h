#pragma once
#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBinding.h"
#include "engine/ui/UiControl.h"
#include "engine/ui/UiEvent.h"

namespace engine {

/// A horizontal slider: a press on it jumps the value to the pointer's place along the
/// slider's rectangle (left end minValue, right end maxValue) and a drag carries it along,
/// clamped to the range; with wholeNumbers the value is rounded. The optional `fill` rectangle
/// is stretched from the left end to the value (its right anchor is the normalised value).
/// A change of value, by the pointer or by setValue, calls the content bindings of
/// onValueChanged (an operation taking a float without its own "arg" gets the new value), then
/// the listeners added in code; setValueWithoutNotify changes it silently.
class Slider : public UiControl {
public:
    float minValue = 0;
    float maxValue = 1;
    float value = 0;
    bool wholeNumbers = false;
    bool interactable = true;
    WeakRef<RectTransform> fill;
    std::vector<UiBinding> onValueChanged;

    UiEvent<float>& valueChanged() { return changed_; }
    void setValue(float v);
    void setValueWithoutNotify(float v);
    /// 0..1 along the range.
    float normalizedValue() const;

    void onEnable() override;
    void check(ReadContext& ctx);
    static void describe(Description<Slider>& d);

protected:
    DragMode dragMode() const override { return DragMode::Immediate; }
    void pressed(const PointerEvent& e) override;
    void dragged(const PointerEvent& e) override;

private:
    float clamped(float v) const;
    void follow(const PointerEvent& e);
    void showFill();

    UiEvent<float> changed_;
};

}  // namespace engine
