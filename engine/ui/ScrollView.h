#pragma once
#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBinding.h"
#include "engine/ui/UiControl.h"
#include "engine/ui/UiEvent.h"

namespace engine {

/// Scrolls a content rectangle inside a viewport (the scroll view's own rectangle unless set).
/// A drag starts once the pointer has moved past the drag threshold, also from a button inside
/// the content; the content then follows the pointer from where it was pressed, clamped so it
/// never leaves the viewport uncovered (content smaller than the viewport stays at its left or
/// top edge). With inertia the content keeps the drag's last speed after the release and slows
/// to a stop, losing all but `decelerationRate` of its speed per second.
///
/// Events: beginDrag (press position and current position), endDrag (release position), and
/// valueChanged with the normalised position whenever the content has moved, by dragging,
/// inertia, or code and tweens (those are noticed in step 1 of the next frame). Content
/// bindings of onValueChanged to an operation taking a 2D vector get that position.
class ScrollView : public UiControl {
public:
    bool horizontal = true;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;
    WeakRef<RectTransform> content;
    WeakRef<RectTransform> viewport;
    std::vector<UiBinding> onValueChanged;

    UiEvent<const PointerEvent&>& beginDrag() { return beginDrag_; }
    UiEvent<const PointerEvent&>& endDrag() { return endDrag_; }
    UiEvent<Vec2>& valueChanged() { return valueChanged_; }

    void setContent(RectTransform* rt) { content = rt; }
    /// 0..1 on each scrollable axis: x 0 shows the content's left end, 1 its right end; y 0 its
    /// bottom, 1 its top. 0 on an axis the content does not overflow.
    Vec2 normalizedPosition() const;
    void setNormalizedPosition(Vec2 position);
    /// Content units per second the content is moving at.
    Vec2 velocity() const { return velocity_; }
    /// Ends the inertia's motion at once (a drag in progress goes on).
    void stopMovement() { velocity_ = Vec2(0); }

    void onEnable() override;
    void check(ReadContext& ctx);
    static void describe(Description<ScrollView>& d);

protected:
    DragMode dragMode() const override { return DragMode::AfterThreshold; }
    void dragBegan(const PointerEvent& e) override;
    void dragged(const PointerEvent& e) override;
    void dragEnded(const PointerEvent& e) override;
    void tick(const Input& input, float dt) override;

private:
    Rect viewRect() const;
    /// Canvas units per content-position unit (the scale of the content's parent).
    Vec2 contentUnitScale() const;
    /// Moves the content by a delta of content-position units, then clamps it; returns the
    /// axes on which the clamp stopped it.
    BVec2 moveContent(Vec2 delta);

    UiEvent<const PointerEvent&> beginDrag_;
    UiEvent<const PointerEvent&> endDrag_;
    UiEvent<Vec2> valueChanged_;
    Vec2 velocity_{0};
    Vec2 dragStartContent_{0};
    Vec2 moveThisFrame_{0};
    Vec2 lastSeen_{0};
    bool seen_ = false;
};

}  // namespace engine
