#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

#include "engine/data/Description.h"

namespace engine {

template <class T>
concept Describable = requires(Description<T>& d) {
    T::describe(d);
};

/// Maps component type names to their descriptions and factories. Each folder of components
/// registers its types once with an explicit registerComponents(Registry&); registering a name
/// twice keeps the first and reports false. The engine owns one; worlds reach it through it.
class Registry {
public:
    template <class T>
    bool add(std::string name) {
        static_assert(std::is_base_of_v<Component, T>);
        if (auto it = types_.find(name); it != types_.end())
            return it->second->type == std::type_index(typeid(T));
        auto info = std::make_unique<TypeInfo>();
        info->name = name;
        info->type = std::type_index(typeid(T));
        info->hooks = hooksOf<T>();
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            info->create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
        if constexpr (Describable<T>) {
            Description<T> d(*info);
            T::describe(d);
        }
        TypeInfo& added = *info;
        types_.emplace(std::move(name), std::move(info));
        link(added);
        return true;
    }

    const TypeInfo* find(std::string_view name) const {
        auto it = types_.find(name);
        return it == types_.end() ? nullptr : it->second.get();
    }
    /// The info of a C++ type (the first name it was registered under), or null.
    const TypeInfo* find(std::type_index type) const;
    template <class T>
    const TypeInfo* find() const {
        return find(std::type_index(typeid(T)));
    }
    size_t size() const { return types_.size(); }

private:
    /// Indexes a new type and links it with its base and with types deriving from it.
    void link(TypeInfo& added);

    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> types_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
};

}  // namespace engine
