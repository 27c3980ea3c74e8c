#pragma once
#include <vector>

#include "engine/ui/UiBinding.h"
#include "engine/ui/UiControl.h"
#include "engine/ui/UiEvent.h"

namespace engine {

/// An on/off control that flips when clicked (pressed and released over it while
/// interactable); its `checkmark` object, if set, is shown while it is on. A change of isOn, by a
/// click or by setIsOn, calls the content bindings of onValueChanged (an operation taking a bool
/// without its own "arg" gets the new state), then the listeners added in code.
/// setIsOnWithoutNotify changes it silently.
class Toggle : public UiControl {
public:
    bool isOn = false;
    bool interactable = true;
    SceneObject* checkmark = nullptr;
    std::vector<UiBinding> onValueChanged;

    UiEvent<bool>& valueChanged() { return changed_; }
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);

    void onEnable() override;

    void check(ReadContext& ctx);
    static void describe(Description<Toggle>& d);

protected:
    void released(const PointerEvent& e, bool over) override;

private:
    void showCheckmark();

    UiEvent<bool> changed_;
};

}  // namespace engine
