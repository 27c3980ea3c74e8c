#pragma once
#include "engine/core/Component.h"
#include "engine/data/Description.h"
#include "engine/ui/PointerEvent.h"

class Paging;

/// Turns a horizontal swipe on the storyboard's scroll view (on the same object) into the next
/// or previous page: a swipe to the left shows the next page, to the right the previous one.
class DragScrollRect : public engine::Component {
public:
    Paging* _paing = nullptr;

    void onEnable() override;
    void onDisable() override;

    void OnBeginDrag(const engine::PointerEvent& e);
    void OnEndDrag(const engine::PointerEvent& e);
    void Left();
    void Right();

    static void describe(engine::Description<DragScrollRect>& d);

private:
    float startPoint = 0;
    float endPoint = 0;
};
