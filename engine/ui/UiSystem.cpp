/*
 * Routes input events to UI controls and passes presses that hit no UI to the world. Each frame
 * lays out the groups, routes the events in order, ticks the active controls and then delivers a
 * world tap. A pointer press takes a slot in presses_, which remembers its pressed, dragged and
 * possible drag control until release; key presses go straight to the buttons. Handlers may enable
 * or disable controls at any point, so loops walk the lists by index, removals can leave null
 * holes to be compacted later, and forget() clears slots that point at a control going away.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LookArea.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiControl.h"

namespace engine {

namespace {

// Negative ids share the finger space with touches: a key whose value is 5 presses as finger -105.
constexpr int kMouseFinger = -1;
// Keys press buttons as fingers of their own, one per key, below the mouse's.
constexpr int kKeyFinger = -100;

UiControl* controlOn(const SceneObject& o) {
    for (const auto& c : o.components())
        if (auto* control = dynamic_cast<UiControl*>(c.get()))
            if (control->isActiveAndEnabled()) return control;
    return nullptr;
}

UiControl* nearestControl(SceneObject* o) {
    for (; o; o = o->parent())
        if (UiControl* c = controlOn(*o)) return c;
    return nullptr;
}

// True when an enabled canvas sits above this one. The hit test of the outer canvas already walks
// down into it.
bool nestedCanvas(const Canvas& c) {
    for (SceneObject* o = c.object().parent(); o; o = o->parent())
        if (const Canvas* outer = o->getComponent<Canvas>())
            if (outer->isActiveAndEnabled()) return true;
    return false;
}

}  // namespace

UiSystem::UiSystem(World& world) : WorldSystem(world) {
    canvases_.reserve(8);
    controls_.reserve(32);
    layoutGroups_.reserve(8);
}

std::optional<Vec2> UiSystem::takeWorldTap() {
    std::optional<Vec2> tap = worldTap_;
    worldTap_.reset();
    return tap;
}

// ---------------------------------------------------------------------------------- registration

template <class T>
void UiSystem::removeFrom(std::vector<T*>& list, T* item, bool iterating) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    // While a loop walks the list, leave a hole so its indices stay valid.
    if (iterating)
        *it = nullptr;
    else
        list.erase(it);
}

template <class T>
void UiSystem::compact(std::vector<T*>& list) {
    std::erase(list, nullptr);
}

void UiSystem::addCanvas(Canvas& c) {
    if (std::find(canvases_.begin(), canvases_.end(), &c) == canvases_.end())
        canvases_.push_back(&c);
}
void UiSystem::removeCanvas(Canvas& c) {
    removeFrom(canvases_, &c, false);
}
void UiSystem::addControl(UiControl& c) {
    if (std::find(controls_.begin(), controls_.end(), &c) == controls_.end())
        controls_.push_back(&c);
    // The cached look area is looked up again on next use, since this control may be one.
    lookAreaStale_ = true;
}
void UiSystem::removeControl(UiControl& c) {
    // During a tick or a key press the entry becomes a hole, which is why loops over controls_
    // test for null.
    removeFrom(controls_, &c, ticking_);
    lookAreaStale_ = true;
}
void UiSystem::addLayoutGroup(HorizontalLayoutGroup& g) {
    if (std::find(layoutGroups_.begin(), layoutGroups_.end(), &g) == layoutGroups_.end())
        layoutGroups_.push_back(&g);
}
void UiSystem::removeLayoutGroup(HorizontalLayoutGroup& g) {
    removeFrom(layoutGroups_, &g, layingOut_);
}

void UiSystem::forget(UiControl& c) {
    for (Press& p : presses_) {
        if (!p.used) continue;
        // Only the pointers are cleared. The slot stays in use, so the finger remains claimed
        // until its release and later moves find no control to call.
        if (p.press == &c) p.press = nullptr;
        if (p.drag == &c) p.drag = nullptr;
        if (p.dragCandidate == &c) p.dragCandidate = nullptr;
    }
}

void UiSystem::componentDestroyed(Component& c) {
    if (auto* control = dynamic_cast<UiControl*>(&c)) {
        forget(*control);
        removeControl(*control);
    } else if (auto* canvas = dynamic_cast<Canvas*>(&c)) {
        removeCanvas(*canvas);
    } else if (auto* group = dynamic_cast<HorizontalLayoutGroup*>(&c)) {
        removeLayoutGroup(*group);
    }
}

// ---------------------------------------------------------------------------------- hit testing

void UiSystem::sortCanvases() {
    // Insertion sort: stable, in place, and the list is nearly always sorted already.
    for (size_t i = 1; i < canvases_.size(); ++i) {
        Canvas* c = canvases_[i];
        size_t j = i;
        // The strict comparison keeps canvases of equal order as they were: orders 0, 2, 1 become
        // 0, 1, 2, while two canvases of order 1 never swap.
        for (; j > 0 && canvases_[j - 1]->sortOrder > c->sortOrder; --j)
            canvases_[j] = canvases_[j - 1];
        canvases_[j] = c;
    }
}

SceneObject* UiSystem::hitIn(SceneObject& o, Vec2 screen) const {
    if (!o.activeInHierarchy()) return nullptr;
    // Later children draw over earlier ones, and children over their parent.
    const auto& children = o.children();
    // Counts down from the last index; the test happens before the decrement, so an empty list
    // ends at once without the unsigned index wrapping into the body.
    for (size_t i = children.size(); i-- > 0;)
        if (SceneObject* hit = hitIn(*children[i], screen)) return hit;
    for (const auto& c : o.components()) {
        const auto* g = dynamic_cast<const Graphic*>(c.get());
        if (!g || !g->raycastTarget || !g->isActiveAndEnabled()) continue;
        const RectTransform* rt = g->rectTransform();
        if (rt && rt->screenRect().contains(screen)) return &o;
    }
    return nullptr;
}

SceneObject* UiSystem::raycast(Vec2 screen) const {
    // Walks from the end because the list is sorted by ascending order, so the highest canvas is
    // asked first.
    for (size_t i = canvases_.size(); i-- > 0;) {
        const Canvas* c = canvases_[i];
        if (!c || !c->isActiveAndEnabled() || nestedCanvas(*c)) continue;
        if (SceneObject* hit = hitIn(c->object(), screen)) return hit;
    }
    return nullptr;
}

UiControl* UiSystem::lookAreaAt(Vec2 screen) const {
    for (size_t i = controls_.size(); i-- > 0;) {
        UiControl* c = controls_[i];
        if (!c || !c->takesUnclaimedPresses() || !c->isActiveAndEnabled()) continue;
        const RectTransform* rt = c->rectTransform();
        if (rt && rt->screenRect().contains(screen)) return c;
    }
    return nullptr;
}

LookArea* UiSystem::lookArea() const {
    // The search reruns only after a control was added or removed; otherwise the last answer is
    // returned, including a null one.
    if (lookAreaStale_) {
        lookArea_ = nullptr;
        for (UiControl* c : controls_)
            if (auto* area = dynamic_cast<LookArea*>(c); area && area->isActiveAndEnabled()) {
                lookArea_ = area;
                break;
            }
        lookAreaStale_ = false;
    }
    return lookArea_;
}

UiControl* UiSystem::controlAt(Vec2 screen) const {
    // A graphic that was hit but has no control above it yields null and does not fall through to
    // the look area underneath.
    if (SceneObject* hit = raycast(screen)) return nearestControl(hit);
    return lookAreaAt(screen);
}

// ---------------------------------------------------------------------------------- routing

UiSystem::Press* UiSystem::findPress(int finger) {
    for (Press& p : presses_)
        if (p.used && p.finger == finger) return &p;
    return nullptr;
}

void UiSystem::route(const Input::Event& e) {
    using T = Input::EventType;
    switch (e.type) {
        case T::PointerDown:
            // Pointer presses and releases count only for id 0; moves are routed whatever their
            // id.
            if (e.id == 0) pointerPressed(kMouseFinger, e.position);
            break;
        case T::PointerMove:
            pointerMoved(kMouseFinger, e.position);
            break;
        case T::PointerUp:
            if (e.id == 0) pointerReleased(kMouseFinger, e.position, false);
            break;
        case T::TouchDown:
            pointerPressed(e.id, e.position);
            break;
        case T::TouchMove:
            pointerMoved(e.id, e.position);
            break;
        case T::TouchUp:
            pointerReleased(e.id, e.position, false);
            break;
        case T::TouchCancel:
            // The cancel is reported at the last known position, so its delta is zero, and it
            // never counts as over the control.
            if (const Press* p = findPress(e.id)) pointerReleased(e.id, p->position, true);
            break;
        case T::KeyDown:
        case T::KeyUp:
            if (e.key != Key::Count) keyButtons(e.key, e.type == T::KeyDown);
            break;
    }
}

void UiSystem::keyButtons(Key key, bool down) {
    const int finger = kKeyFinger - static_cast<int>(key);
    // A button's handlers may enable or disable controls: leave holes instead of shifting.
    const bool wasTicking = ticking_;
    // Saved and restored rather than just cleared, so a call made inside another walk leaves the
    // compacting to that walk.
    ticking_ = true;
    for (size_t i = 0; i < controls_.size(); ++i) {
        auto* button = dynamic_cast<Button*>(controls_[i]);
        if (!button || button->key != key) continue;
        const RectTransform* rt = button->rectTransform();
        const Vec2 centre = rt ? rt->screenRect().center() : Vec2(0);
        // A key reaches a button only if a pointer at its centre would: one covered by another
        // graphic ignores the key press.
        const bool reachable = button->isActiveAndEnabled() && (!rt || controlAt(centre) == button);
        const PointerEvent e{finger, centre, centre, Vec2(0)};
        if (down && reachable)
            button->tryPress(e);
        else if (!down)
            button->finishPress(e, reachable);
    }
    ticking_ = wasTicking;
    if (!ticking_) compact(controls_);
}

void UiSystem::pointerPressed(int finger, Vec2 position) {
    // A finger whose release we never saw: end its old press first.
    if (const Press* old = findPress(finger)) pointerReleased(finger, old->position, true);

    SceneObject* hit = raycast(position);
    UiControl* target = hit ? nearestControl(hit) : lookAreaAt(position);
    if (!hit && !target) {
        // Several such presses in one frame overwrite each other, leaving the last.
        worldTap_ = position;
        return;
    }
    Press* slot = nullptr;
    for (Press& p : presses_)
        if (!p.used) {
            slot = &p;
            break;
        }
    // With every slot taken the press is dropped, and the finger's later moves and release find no
    // slot and do nothing.
    if (!slot) return;
    *slot = Press{true, finger, nullptr, nullptr, nullptr, position, position};
    // A press on a graphic with no control claims the finger and does nothing else.
    if (!target) return;

    const PointerEvent e{finger, position, position, Vec2(0)};
    // Recorded before the call: a handler that disables the control clears it through forget().
    slot->press = target;
    if (!target->tryPress(e)) {
        slot->press = nullptr;
        return;
    }
    if (target->dragMode() == UiControl::DragMode::None) {
        // Remembers the nearest enabled draggable control above the pressed one; it takes over
        // only if the finger moves past the threshold.
        for (SceneObject* o = target->object().parent(); o; o = o->parent())
            if (UiControl* c = controlOn(*o); c && c->dragMode() != UiControl::DragMode::None) {
                slot->dragCandidate = c;
                break;
            }
    } else if (target->dragMode() == UiControl::DragMode::Immediate && slot->press == target) {
        slot->drag = target;
        if (!target->tryBeginDrag(e)) slot->drag = nullptr;
    }
}

void UiSystem::pointerMoved(int finger, Vec2 position) {
    Press* p = findPress(finger);
    if (!p) return;
    // The delta is taken before the stored position is updated. Pressed at (100, 100) and moved to
    // (103, 100), then (110, 100), the second event has delta (7, 0).
    const PointerEvent e{finger, position, p->pressPosition, position - p->position};
    p->position = position;
    if (p->drag) {
        p->drag->dragTo(e);
        return;
    }
    // Measured from where the press began, not from the last move, so a slow drag in small steps
    // still passes the threshold.
    if (glm::length(position - p->pressPosition) <= kDragThreshold) return;
    UiControl* dragger = nullptr;
    if (p->press && p->press->dragMode() == UiControl::DragMode::AfterThreshold)
        dragger = p->press;
    else if (p->dragCandidate && p->dragCandidate->isActiveAndEnabled() &&
             !p->dragCandidate->held())
        dragger = p->dragCandidate;
    if (!dragger) return;
    if (p->press && p->press != dragger) {
        // The drag belongs to the scroll view now: the button is let go without a click.
        UiControl* button = p->press;
        p->press = nullptr;
        button->finishPress(e, false);
    }
    // Stored before the call so that forget() can clear it if the drag's first handler disables
    // the dragger; the check before dragTo relies on that.
    p->drag = dragger;
    if (!dragger->tryBeginDrag(e)) {
        p->drag = nullptr;
        return;
    }
    if (p->drag) p->drag->dragTo(e);
}

void UiSystem::pointerReleased(int finger, Vec2 position, bool cancelled) {
    Press* p = findPress(finger);
    if (!p) return;
    // The slot is copied and emptied before any handler runs, so the finger is already free for a
    // new press.
    const Press ended = *p;
    *p = Press{};
    const PointerEvent e{finger, position, ended.pressPosition, position - ended.position};
    // Decided before the handlers below, which could move or hide controls and change the answer.
    const bool over = !cancelled && ended.press && controlAt(position) == ended.press;
    if (ended.drag) ended.drag->finishDrag(e);
    if (ended.press) ended.press->finishPress(e, over);
}

// ---------------------------------------------------------------------------------- the frame

void UiSystem::layout() {
    layingOut_ = true;
    // The size is read on each pass, so a group added by another's layout is laid out in the same
    // walk.
    for (size_t i = 0; i < layoutGroups_.size(); ++i)
        if (HorizontalLayoutGroup* g = layoutGroups_[i]; g && g->isActiveAndEnabled()) g->layout();
    layingOut_ = false;
    compact(layoutGroups_);
}

void UiSystem::beginFrame(float unscaledDt) {
    // An untaken tap lasts until the next frame begins.
    worldTap_.reset();
    input_.beginFrame(unscaledDt);
    compact(canvases_);
    sortCanvases();
    // Sorting and layout come before routing because hit tests rely on canvas order and on the
    // rectangles.
    layout();
    for (const Input::Event& e : input_.frameEvents()) {
        // Input is brought up to date one event at a time, so a handler sees the state as of its
        // own event, not the end of the frame.
        input_.apply(e);
        route(e);
    }
    ticking_ = true;
    for (size_t i = 0; i < controls_.size(); ++i)
        if (UiControl* c = controls_[i]; c && c->isActiveAndEnabled()) c->tick(input_, unscaledDt);
    ticking_ = false;
    compact(controls_);
    routeWorldTap();
}

void UiSystem::routeWorldTap() {
    PhysicsSystem* physics = world_.findSystem<PhysicsSystem>();
    // Without physics the tap is left in place for a caller of takeWorldTap(); with it, the tap is
    // used up even if nothing is hit.
    if (!physics || !worldTap_) return;
    const Vec2 point = *takeWorldTap();
    const Camera* camera = Camera::main(world_);
    if (!camera) return;
    const CameraRay ray = camera->screenPointToRay(point, screen_);
    RaycastHit hit;
    // The ray's length is the depth between the clip planes: near 0.5 and far 100 give 99.5.
    if (!physics->raycast(ray.origin, ray.direction, camera->farClip() - camera->nearClip(), hit))
        return;
    SceneObject& o = hit.collider->object();
    // Size and active state are read again on each pass, since onTap may add components or
    // deactivate the object, which ends the loop. Disabled components are still called; destroyed
    // ones are not.
    for (size_t k = 0; k < o.components().size() && o.activeInHierarchy(); ++k) {
        Component& receiver = *o.components()[k];
        if (receiver.destroyed()) continue;
        world_.ensureStarted(receiver);
        receiver.onTap();
    }
}

void UiSystem::render() {
    // Lays out again so that changes made since the frame began show in what is drawn.
    layout();
}

}  // namespace engine
