#pragma once
#include <functional>
#include <string_view>
#include <vector>

#include "engine/ui/Key.h"
#include "engine/ui/UiBinding.h"
#include "engine/ui/UiControl.h"
#include "engine/ui/UiEvent.h"

namespace engine {

/// A pressable control. It clicks when the pointer that pressed it is released over it, and
/// only while interactable. Each event first calls its content bindings (in the order listed),
/// then the listeners added in code (in the order added):
///  - onDown: the press began (interactable buttons only);
///  - onUp: that press ended, by a release anywhere, a drag taken over by a scroll view, or
///    the button being disabled or deactivated while held;
///  - onClick: released over the button.
/// Bindings are checked when content loads (see UiBinding); a button made in code binds with
/// bindClick().
///
/// A button with a `key` is also pressed by that key: the key going down presses it and the key
/// coming up releases it, as a finger on the button's centre would, so the press reaches the
/// button only where a touch there would (not under a panel) and clicks only if the button is
/// still there when the key comes up.
class Button : public UiControl {
public:
    bool interactable = true;
    Key key = Key::Count;
    std::vector<UiBinding> onClick;
    std::vector<UiBinding> onDown;
    std::vector<UiBinding> onUp;

    UiEvent<>& clicked() { return clicked_; }
    UiEvent<>& pressedDown() { return down_; }
    UiEvent<>& releasedUp() { return up_; }
    /// Shorthands for clicked().add / remove.
    ListenerId addClickListener(std::function<void()> fn) { return clicked_.add(std::move(fn)); }
    bool removeClickListener(ListenerId id) { return clicked_.remove(id); }
    template <class C>
    ListenerId addClickListener(C* owner, void (C::*fn)()) {
        return clicked_.add(owner, fn);
    }
    template <class C>
    bool removeClickListener(C* owner, void (C::*fn)()) {
        return clicked_.remove(owner, fn);
    }
    /// Adds a click binding to a named operation of `target`; false (and a log line) when the
    /// operation is unknown or the argument does not fit.
    bool bindClick(Component& target, std::string_view operation, const Value& arg = {});

    void setInteractable(bool on) { interactable = on; }
    /// Clicks as if pressed and released over it (keyboard, tests of game code); only while
    /// active, enabled and interactable.
    void click();

    /// Load-time check of the bindings.
    void check(ReadContext& ctx);
    static void describe(Description<Button>& d);

protected:
    void pressed(const PointerEvent& e) override;
    void released(const PointerEvent& e, bool over) override;

private:
    UiEvent<> clicked_;
    UiEvent<> down_;
    UiEvent<> up_;
    bool downSent_ = false;
};

}  // namespace engine
