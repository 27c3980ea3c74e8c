/*
 * Sorts operation arguments into kinds and answers questions about a component type by walking its
 * chain of bases. Lookups start at the type itself and follow baseInfo, so inherited entries are
 * found only once that link is set. A name on a derived type hides the same name on its bases.
 */
#include "engine/core/TypeInfo.h"

#include "engine/core/Component.h"

namespace engine {

ArgKind argKindOfValue(const Value& v) {
    // The cases are positions in the Value variant and must change with its order: a SceneObject*
    // has index 7. An empty value, index 0, gives None.
    switch (v.index()) {
        case 1:
            return ArgKind::Int;
        case 2:
            return ArgKind::Float;
        case 3:
            return ArgKind::Bool;
        case 4:
            return ArgKind::String;
        case 5:
            return ArgKind::Vec2;
        case 6:
            return ArgKind::Vec3;
        case 7:
            return ArgKind::Object;
        default:
            return ArgKind::None;
    }
}

const char* argKindName(ArgKind k) {
    switch (k) {
        case ArgKind::None:
            return "no argument";
        case ArgKind::Int:
            return "an int";
        case ArgKind::Float:
            return "a float";
        case ArgKind::Bool:
            return "a bool";
        case ArgKind::String:
            return "a string";
        case ArgKind::Vec2:
            return "a 2D vector";
        case ArgKind::Vec3:
            return "a 3D vector";
        case ArgKind::Object:
            return "an object";
    }
    return "?";
}

const Operation* TypeInfo::findOperation(std::string_view op) const {
    for (const TypeInfo* t = this; t; t = t->base())
        for (const Operation& o : t->operations)
            if (o.name == op) return &o;
    return nullptr;
}

const FieldBase* TypeInfo::findField(std::string_view field) const {
    for (const TypeInfo* t = this; t; t = t->base())
        for (const auto& f : t->fields)
            if (f->name() == field) return f.get();
    return nullptr;
}

// Compares addresses, so two TypeInfo objects with equal contents still count as different types.
bool TypeInfo::isA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base())
        if (t == &other) return true;
    return false;
}

const TypeInfo& TypeInfo::anonymous() {
    static const TypeInfo info = [] {
        TypeInfo t;
        t.name = "(unregistered)";
        return t;
    }();
    return info;
}

}  // namespace engine
