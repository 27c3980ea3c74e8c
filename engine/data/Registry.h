#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/data/Description.h"

namespace engine {

template <class T>
concept Describable = requires(Description<T>& d) {
    T::describe(d);
};

/// Maps component type names to their descriptions and factories. Each folder of components
/// registers its types once with an explicit registerComponents(Registry&); registering a name
/// twice keeps the first and reports false.
class Registry {
public:
    /// The registry that content loading uses.
    static Registry& global();

    template <class T>
    bool add(std::string name) {
        static_assert(std::is_base_of_v<Component, T>);
        if (types_.count(name)) return TypeSlot<T>::info == types_.at(name).get();
        auto info = std::make_unique<TypeInfo>();
        info->name = name;
        info->hooks = hooksOf<T>();
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            info->create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
        if constexpr (Describable<T>) {
            Description<T> d(*info);
            T::describe(d);
        }
        TypeSlot<T>::info = info.get();
        types_.emplace(std::move(name), std::move(info));
        return true;
    }

    const TypeInfo* find(std::string_view name) const {
        auto it = types_.find(name);
        return it == types_.end() ? nullptr : it->second.get();
    }
    size_t size() const { return types_.size(); }

private:
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> types_;
};

}  // namespace engine
