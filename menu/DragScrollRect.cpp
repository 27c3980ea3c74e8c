/*
 * Listens to the drag events of the scroll view on its own object and turns each finished drag
 * into at most one page step on the pager. The start x kept by the first event is compared with
 * the end x of the second.
 */
#include "menu/DragScrollRect.h"

#include "engine/ui/ScrollView.h"
#include "menu/Paging.h"

void DragScrollRect::onEnable() {
    if (auto* scroll = getComponent<engine::ScrollView>()) {
        scroll->beginDrag().add(this, &DragScrollRect::OnBeginDrag);
        scroll->endDrag().add(this, &DragScrollRect::OnEndDrag);
    }
}

void DragScrollRect::onDisable() {
    if (auto* scroll = getComponent<engine::ScrollView>()) {
        scroll->beginDrag().remove(this, &DragScrollRect::OnBeginDrag);
        scroll->endDrag().remove(this, &DragScrollRect::OnEndDrag);
    }
}

void DragScrollRect::OnBeginDrag(const engine::PointerEvent& e) {
    startPoint = e.pressPosition.x;
}

void DragScrollRect::OnEndDrag(const engine::PointerEvent& e) {
    endPoint = e.position.x;
    // Pressed at x 300 and released at 120 calls Right, the next page; equal x values change
    // nothing.
    if (endPoint > startPoint)
        Left();
    else if (endPoint < startPoint)
        Right();
}

void DragScrollRect::Left() {
    if (_paing) _paing->JumpToPreviousPage();
}

void DragScrollRect::Right() {
    if (_paing) _paing->JumpToNextPage();
}

void DragScrollRect::describe(engine::Description<DragScrollRect>& d) {
    d.field("_paing", &DragScrollRect::_paing)
        .op("Left", &DragScrollRect::Left)
        .op("Right", &DragScrollRect::Right);
}
