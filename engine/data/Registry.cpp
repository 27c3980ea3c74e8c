#include "engine/data/Registry.h"

namespace engine {

const TypeInfo* Registry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

void Registry::link(TypeInfo& added) {
    // A type registered under a second name keeps the first as its info.
    const bool first = byType_.emplace(added.type, &added).second;
    const std::type_index none = typeid(void);
    if (added.baseType != none) added.baseInfo = find(added.baseType);
    if (!first) return;
    for (auto& [name, info] : types_)
        if (info->baseType == added.type && !info->baseInfo) info->baseInfo = &added;
}

}  // namespace engine
