#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/data/FieldTraits.h"

namespace engine {

/// A reference from one UI component to a component of type T on another object (a scroll
/// view's content, a joystick's handle). In content it is the object's path relative to the
/// file's root; it reads as null once the target is destroyed.
template <class T>
class UiRef {
public:
    UiRef() = default;
    UiRef(T* target) : ref_(target) {}  // NOLINT: implicit on purpose
    T* get() const { return ref_.get(); }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    WeakRef<T> ref_;
};

template <class T>
struct FieldTraits<UiRef<T>> {
    static void read(UiRef<T>& out, const nlohmann::json& j, ReadContext& ctx) {
        if (j.is_null()) {
            out = UiRef<T>();
            return;
        }
        if (!j.is_string()) {
            ctx.error(std::string("expected an object path, got ") + detail::jsonTypeName(j));
            return;
        }
        const std::string path = j.get<std::string>();
        // `out` is a member of a component, which stays where it is while the loader runs.
        ctx.resolveObject(path, [&out, &ctx, path](SceneObject& o) {
            T* t = o.getComponent<T>();
            if (!t)
                ctx.error("'" + path + "' has no component of the referenced type");
            else
                out = UiRef<T>(t);
        });
    }
    static void copy(const UiRef<T>& src, UiRef<T>& dst, const CopyContext& ctx) {
        T* t = src.get();
        dst = UiRef<T>(t ? dynamic_cast<T*>(ctx.map(static_cast<Component*>(t))) : nullptr);
    }
};

}  // namespace engine
