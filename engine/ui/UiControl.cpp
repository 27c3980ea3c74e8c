/*
 * Tracks which finger holds a control and whether it is pressed, dragged or both, and turns that
 * into calls of the virtual handlers. State is updated before a handler runs, so one that disables
 * its own control gets a proper release through onDisable.
 */
#include "engine/ui/UiControl.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

RectTransform* UiControl::rectTransform() const {
    return object().getComponent<RectTransform>();
}

void UiControl::onEnable() {
    world().system<UiSystem>().addControl(*this);
}

void UiControl::onDisable() {
    // Tearing the world down: nothing is listening any more.
    if (!world().tearingDown()) releaseHeld();
    // The release above comes first, while the state is still set; then the system drops its
    // pointers to this control.
    if (UiSystem* ui = world().findSystem<UiSystem>()) {
        ui->forget(*this);
        ui->removeControl(*this);
    }
}

bool UiControl::tryPress(const PointerEvent& e) {
    if (finger_ != kNoFinger) return false;
    finger_ = e.finger;
    pressed_ = true;
    last_ = e;
    pressed(e);
    return true;
}

bool UiControl::tryBeginDrag(const PointerEvent& e) {
    // A free control may start a drag without a press, as when a scroll view takes over from a
    // button.
    if (dragging_ || (finger_ != kNoFinger && finger_ != e.finger)) return false;
    finger_ = e.finger;
    dragging_ = true;
    last_ = e;
    dragBegan(e);
    return true;
}

void UiControl::dragTo(const PointerEvent& e) {
    if (!dragging_ || finger_ != e.finger) return;
    last_ = e;
    dragged(e);
}

void UiControl::finishDrag(const PointerEvent& e) {
    if (!dragging_ || finger_ != e.finger) return;
    dragging_ = false;
    // The finger is freed by whichever ends last, drag or press.
    if (!pressed_) finger_ = kNoFinger;
    last_ = e;
    dragEnded(e);
}

void UiControl::finishPress(const PointerEvent& e, bool over) {
    if (!pressed_ || finger_ != e.finger) return;
    pressed_ = false;
    if (!dragging_) finger_ = kNoFinger;
    last_ = e;
    released(e, over);
}

void UiControl::releaseHeld() {
    PointerEvent e = last_;
    e.delta = Vec2(0);
    if (dragging_) finishDrag(e);
    if (pressed_) finishPress(e, false);
}

}  // namespace engine
