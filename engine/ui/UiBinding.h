#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/Value.h"
#include "engine/data/FieldTraits.h"

namespace engine {

class Log;

/// A content binding of a UI event to a named operation:
///   { "target": "HUD", "component": "HUD", "operation": "OpenDoor", "arg": 2 }
/// `target` is an object path relative to the file's root; `component` (optional) names the
/// component type, otherwise the first component of the target that has the operation is used;
/// `arg` (optional) is an int, float, bool, string or [x, y]. A binding without `arg` whose
/// operation takes an argument gets the event's own value (a toggle's state, a scroll view's
/// position) when its kind matches. Names are checked when content loads: an unknown target,
/// component or operation, or an argument of the wrong kind, is a load error.
struct UiBinding {
    std::string target;
    std::string component;
    std::string operation;
    Value arg;

    /// Set by resolution (load-time validation, or bind() in code).
    WeakRef<Component> resolved;
    const Operation* op = nullptr;

    bool hasArg() const { return !std::holds_alternative<std::monostate>(arg); }
};

/// Points `b` at the operation on `object` (the component named by `b.component`, or the first
/// that has the operation); `eventArg` is the kind of value the event itself passes. Returns
/// false with `error` set when the name, component or argument does not fit.
bool resolveBinding(UiBinding& b, SceneObject& object, ArgKind eventArg, std::string& error);
/// The same for a binding made in code against a known component.
bool resolveBinding(UiBinding& b, Component& target, ArgKind eventArg, std::string& error);
/// Load-time check of a list of bindings; problems are reported to `ctx`. The list must stay in
/// place until the loader has run the resolution callbacks (it is a member of a component).
void validateBindings(std::vector<UiBinding>& list, ArgKind eventArg, ReadContext& ctx);
/// Calls every binding in order. A binding that was never resolved, or whose target is gone,
/// logs an error and is skipped.
void invokeBindings(const std::vector<UiBinding>& list, const Value& eventArg, Log& log);

template <>
struct FieldTraits<UiBinding> {
    static void read(UiBinding& out, const nlohmann::json& j, ReadContext& ctx);
    static void copy(const UiBinding& src, UiBinding& dst, const CopyContext& ctx);
};

}  // namespace engine
