/*
 * Connects UI events to operations on components, as described in JSON. FieldTraits::read() fills
 * a binding's names and argument, validateBindings() asks the context for the target object, and
 * resolveBinding() finds the component and operation there, checks the argument's kind and stores
 * both in the binding. invokeBindings() then works from the stored pointers, so a binding has to
 * be resolved before its event is raised. Problems in the data are reported through the
 * ReadContext, a binding left unresolved at the time of a call through the Log.
 */
#include "engine/ui/UiBinding.h"

#include <nlohmann/json.hpp>

#include "engine/data/JsonText.h"
#include "engine/data/TextQuote.h"

#include "engine/core/SceneObject.h"
#include "engine/services/Log.h"

namespace engine {

namespace {

// Numbers convert among themselves when an operation is called (see valueAs).
bool fits(ArgKind wanted, ArgKind given) {
    // Int and Float stand in for each other; any other kinds must be equal.
    auto numeric = [](ArgKind k) { return k == ArgKind::Int || k == ArgKind::Float; };
    return wanted == given || (numeric(wanted) && numeric(given));
}

bool checkArg(const UiBinding& b, const Operation& op, ArgKind eventArg, const std::string& where,
              std::string& error) {
    // The binding's own arg is checked first and, when given, the event's kind does not matter,
    // matching the choice made in invokeBindings(). An operation taking Float on a Bool event
    // therefore fails without an arg and passes with an arg of 2.
    const ArgKind given = argKindOfValue(b.arg);
    if (op.arg == ArgKind::None) {
        if (given == ArgKind::None) return true;
        error = where + "operation '" + op.name + "' takes no argument, the binding gives " +
                argKindName(given);
        return false;
    }
    if (given != ArgKind::None) {
        if (fits(op.arg, given)) return true;
        error = where + "operation '" + op.name + "' takes " + argKindName(op.arg) +
                ", the binding gives " + argKindName(given);
        return false;
    }
    if (fits(op.arg, eventArg)) return true;
    error = where + "operation '" + op.name + "' takes " + argKindName(op.arg) +
            "; give the binding an \"arg\"";
    return false;
}

bool bindComponent(UiBinding& b, Component& c, const Operation& op, ArgKind eventArg,
                   const std::string& where, std::string& error) {
    if (!checkArg(b, op, eventArg, where, error)) return false;
    // Both are set together, after the check, so a failed one leaves op and resolved as they were.
    b.resolved = &c;
    b.op = &op;
    return true;
}

}  // namespace

bool resolveBinding(UiBinding& b, SceneObject& object, ArgKind eventArg, std::string& error) {
    const std::string where = "binding to '" + TextQuote::of(object.path()) + "': ";
    // The first live component that matches decides. Without a component name, those lacking the
    // operation are passed over; with one, the first of that type must have it.
    for (const auto& c : object.components()) {
        if (c->destroyed()) continue;
        if (!b.component.empty() && c->type().name != b.component) continue;
        if (const Operation* op = c->type().findOperation(b.operation))
            return bindComponent(b, *c, *op, eventArg, where, error);
        if (!b.component.empty()) {
            error = where + TextQuote::of(b.component) + " has no operation named '" +
                    TextQuote::of(b.operation) + "'";
            return false;
        }
    }
    if (!b.component.empty())
        error = where + "the object has no component " + b.component;
    else
        error = where + "no component of the object has an operation named '" +
                TextQuote::of(b.operation) + "'";
    return false;
}

bool resolveBinding(UiBinding& b, Component& target, ArgKind eventArg, std::string& error) {
    const std::string where = "binding to '" + TextQuote::of(target.object().path()) + "': ";
    const Operation* op = target.type().findOperation(b.operation);
    if (!op) {
        error = where + target.type().name + " has no operation named '" +
                TextQuote::of(b.operation) + "'";
        return false;
    }
    b.component = target.type().name;
    return bindComponent(b, target, *op, eventArg, where, error);
}

void validateBindings(std::vector<UiBinding>& list, ArgKind eventArg, ReadContext& ctx) {
    for (size_t i = 0; i < list.size(); ++i) {
        // A copy of a template keeps what the template resolved inside itself: its paths are
        // the template's, not the placing file's. A binding the placing file sets is new.
        if (list[i].op && list[i].resolved.get()) continue;
        ctx.resolveObject(list[i].target, [&list, i, eventArg, &ctx](SceneObject& o) {
            std::string error;
            // The callback finds the binding by index and checks the size, as a pointer to it
            // would dangle if the list had changed before the call.
            if (i < list.size() && !resolveBinding(list[i], o, eventArg, error)) ctx.error(error);
        });
    }
}

void invokeBindings(const std::vector<UiBinding>& list, const Value& eventArg, Log& log) {
    for (const UiBinding& b : list) {
        if (!b.op) {
            log.error("UI binding to '" + TextQuote::of(b.target) + "' operation '" +
                      TextQuote::of(b.operation) + "' was never resolved");
            continue;
        }
        // Read for each binding in turn, since an earlier operation in the list may have destroyed
        // this target.
        Component* target = b.resolved.get();
        if (!target) continue;  // its object was destroyed: nothing to call
        const Value& arg = b.hasArg() ? b.arg : eventArg;
        const Value none{};
        // An operation without an argument gets an empty value even when the event carries one.
        const Value& use = b.op->arg == ArgKind::None ? none : arg;
        if (b.op->isRoutine())
            target->startRoutine(b.op->name, use);
        else
            b.op->call(*target, use);
    }
}

void FieldTraits<UiBinding>::read(UiBinding& out, const nlohmann::json& j, ReadContext& ctx) {
    if (!j.is_object()) {
        ctx.error("expected a binding {\"target\", \"operation\"}, got " + JsonText::excerpt(j));
        return;
    }
    // Clears an earlier value first, so keys left out fall back to their defaults.
    out = UiBinding{};
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const nlohmann::json& v = it.value();
        if (key == "target" || key == "component" || key == "operation") {
            if (!v.is_string()) {
                ctx.error("binding \"" + TextQuote::of(key) + "\" must be a string, got " +
                          JsonText::excerpt(v));
                return;
            }
            (key == "target"      ? out.target
             : key == "component" ? out.component
                                  : out.operation) = v.get<std::string>();
        } else if (key == "arg") {
            // Integers are tested first because is_number() is true for them too: 3 becomes an
            // int, 3.0 a float.
            if (v.is_number_integer())
                out.arg = v.get<int>();
            else if (v.is_number())
                out.arg = v.get<float>();
            else if (v.is_boolean())
                out.arg = v.get<bool>();
            else if (v.is_string())
                out.arg = v.get<std::string>();
            else if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number())
                out.arg = Vec2(v[0].get<float>(), v[1].get<float>());
            else {
                ctx.error("binding \"arg\" must be a number, bool, string or [x, y], got " +
                          JsonText::excerpt(v));
                return;
            }
        } else {
            ctx.error("unknown binding key \"" + TextQuote::of(key) + "\"");
            return;
        }
    }
    // Tested after the loop, when every key has been read; an empty string counts as missing.
    if (out.operation.empty())
        ctx.error("binding without an \"operation\": " + JsonText::excerpt(j));
}

void FieldTraits<UiBinding>::copy(const UiBinding& src, UiBinding& dst, const CopyContext& ctx) {
    dst.target = src.target;
    dst.component = src.component;
    dst.operation = src.operation;
    dst.arg = src.arg;
    dst.op = src.op;
    // A target inside the copied tree becomes the copy's own component.
    Component* target = src.resolved.get();
    // With a null target, validateBindings() does not skip the copy and looks up its target by
    // name again.
    dst.resolved = target ? ctx.map(target) : nullptr;
}

}  // namespace engine
