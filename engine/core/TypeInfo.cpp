#include "engine/core/TypeInfo.h"

#include "engine/core/Component.h"

namespace engine {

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
