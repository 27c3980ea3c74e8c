#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Value.h"
#include "engine/routine/Routine.h"

namespace engine {

class Component;
class ReadContext;
class CopyContext;

/// The kind of argument a named operation takes.
enum class ArgKind { None, Int, Float, Bool, String, Vec2, Vec3, Object };
/// The kind of a value given to an operation (None for no value).
ArgKind argKindOfValue(const Value& v);
/// "an int", "a 2D vector", ...: for messages about arguments.
const char* argKindName(ArgKind k);

/// An operation reachable by name: delayed calls, animation events, button bindings, routines.
struct Operation {
    std::string name;
    ArgKind arg = ArgKind::None;
    /// Set for plain operations.
    std::function<void(Component&, const Value&)> call;
    /// Set for routines started by name.
    std::function<Routine(Component&, const Value&)> routine;
    bool isRoutine() const { return static_cast<bool>(routine); }
};

/// A configured field of a component type: read from content and deep-copied with the object.
class FieldBase {
public:
    explicit FieldBase(std::string name) : name_(std::move(name)) {}
    virtual ~FieldBase() = default;
    const std::string& name() const { return name_; }
    /// Reads the JSON value into the component; problems are reported to `ctx`.
    virtual void read(Component& c, const nlohmann::json& value, ReadContext& ctx) const = 0;
    /// Copies the value from `src` to `dst`, remapping references inside the copied tree.
    virtual void copy(const Component& src, Component& dst, const CopyContext& ctx) const = 0;
    /// For reference fields (objects, transforms, components, assets): whether the value is set.
    /// Other fields have no reference to miss.
    enum class Reference { None, Set, Unset };
    virtual Reference reference(const Component& c) const = 0;

private:
    std::string name_;
};

/// Bit set of the frame hooks a component type overrides; only those are dispatched.
enum Hook : uint32_t { kHookUpdate = 1, kHookLateUpdate = 2, kHookFixedUpdate = 4 };

/// Everything the engine knows about one component type, built once at registration.
class TypeInfo {
public:
    std::string name;
    /// The C++ type described.
    std::type_index type = typeid(void);
    uint32_t hooks = 0;
    std::unique_ptr<Component> (*create)() = nullptr;
    /// The base type named by the description; its info is linked by the registry once both
    /// are registered, in either order.
    std::type_index baseType = typeid(void);
    const TypeInfo* baseInfo = nullptr;
    std::vector<std::unique_ptr<FieldBase>> fields;
    std::vector<Operation> operations;
    /// Checks run once a loaded tree is complete (names of operations in bindings and
    /// animation events); problems go to the context like field errors.
    std::vector<std::function<void(Component&, ReadContext&)>> validators;

    const TypeInfo* base() const { return baseInfo; }
    /// Looks the operation up on this type, then on its bases.
    const Operation* findOperation(std::string_view op) const;
    const FieldBase* findField(std::string_view field) const;
    /// True when this type is `other` or derives from it.
    bool isA(const TypeInfo& other) const;
    /// The description of types that were never registered: no fields, no operations.
    static const TypeInfo& anonymous();
};

}  // namespace engine
