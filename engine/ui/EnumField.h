#pragma once
#include <array>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/data/FieldTraits.h"
#include "engine/data/ReadContext.h"

namespace engine {

/// Reads an enum from its name in `names` (indexed by the enum's value); other strings are
/// load errors that list the names allowed.
template <class E, size_t N>
void readEnumByName(E& out, const nlohmann::json& j, ReadContext& ctx,
                    const std::array<const char*, N>& names) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        for (size_t i = 0; i < N; ++i)
            if (s == names[i]) {
                out = static_cast<E>(i);
                return;
            }
    }
    std::string allowed;
    for (size_t i = 0; i < N; ++i)
        allowed += (i ? ", " : "") + std::string(names[i]);
    ctx.error("expected one of " + allowed + ", got " + j.dump());
}

}  // namespace engine
