/*
 * Turns member pointers of a component type into the type-erased entries of its TypeInfo. Each
 * call on a Description appends to or sets one part of that TypeInfo and returns the Description,
 * so calls can be chained. The stored entries take a plain Component&, cast it back to T, and
 * leave reading and copying to FieldTraits and argument conversion to valueAs. The casts are
 * unchecked, so an entry may only be used on a component that really is a T.
 */
#pragma once
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"
#include "engine/data/FieldTraits.h"
#include "engine/data/ValueCast.h"

namespace engine {

namespace detail {
template <class F>
struct IsSmartReference : std::false_type {};
// Matches pointers to const assets, the form that the cache's load returns and FieldTraits reads.
template <class A>
struct IsSmartReference<std::shared_ptr<const A>> : std::true_type {};
template <class C>
struct IsSmartReference<WeakRef<C>> : std::true_type {};
}  // namespace detail

/// A configured field of component type T stored in member `F T::*`.
template <class T, class F>
class TypedField final : public FieldBase {
public:
    TypedField(std::string name, F T::*member) : FieldBase(std::move(name)), member_(member) {}
    void read(Component& c, const nlohmann::json& value, ReadContext& ctx) const override {
        FieldTraits<F>::read(static_cast<T&>(c).*member_, value, ctx);
    }
    void copy(const Component& src, Component& dst, const CopyContext& ctx) const override {
        FieldTraits<F>::copy(static_cast<const T&>(src).*member_, static_cast<T&>(dst).*member_,
                             ctx);
    }
    // Raw pointers are tested directly and smart references through get(), so a WeakRef whose
    // target was destroyed counts as Unset. Other field types, a vector of pointers among them,
    // give None.
    Reference reference(const Component& c) const override {
        const F& v = static_cast<const T&>(c).*member_;
        if constexpr (std::is_pointer_v<F>)
            return v ? Reference::Set : Reference::Unset;
        else if constexpr (detail::IsSmartReference<F>::value)
            return v.get() ? Reference::Set : Reference::Unset;
        else
            return Reference::None;
    }

private:
    // An offset into T rather than an address, so one TypedField serves every instance.
    F T::*member_;
};

/// What a component type says about itself in its `static void describe(Description<T>&)`:
/// its configured fields, its named operations and routines, and its base type.
template <class T>
class Description {
public:
    // Keeps a reference, so `info` must outlive this object.
    explicit Description(TypeInfo& info) : info_(info) {}

    /// Operation and field lookups continue on `Base` (registered before or after T).
    template <class Base>
    Description& base() {
        static_assert(std::is_base_of_v<Base, T>);
        // Stored as a type index, not a pointer to the base's TypeInfo, which is why Base need not
        // be registered yet.
        info_.baseType = std::type_index(typeid(Base));
        return *this;
    }

    // Owner is deduced apart from T because &T::x has type F Base::* when x is declared in Base.
    // The cast then turns it into a member pointer of T.
    template <class F, class Owner>
    Description& field(const char* name, F Owner::*member) {
        static_assert(std::is_base_of_v<Owner, T>);
        info_.fields.push_back(
            std::make_unique<TypedField<T, F>>(name, static_cast<F T::*>(member)));
        return *this;
    }

    // Fills the third slot, the plain call, and leaves the fourth, the routine starter, empty;
    // routine() does the reverse. The Value passed in is ignored.
    template <class Owner>
    Description& op(const char* name, void (Owner::*fn)()) {
        info_.operations.push_back(
            {name,
             ArgKind::None,
             [fn](Component& c, const Value&) { (static_cast<T&>(c).*fn)(); },
             {}});
        return *this;
    }

    // Chosen when the method takes one argument. The argument's kind is recorded now, while the
    // value is converted at each call.
    template <class Owner, class A>
    Description& op(const char* name, void (Owner::*fn)(A)) {
        info_.operations.push_back(
            {name,
             argKindOf<A>(),
             [fn](Component& c, const Value& v) { (static_cast<T&>(c).*fn)(valueAs<A>(v)); },
             {}});
        return *this;
    }

    // The call hands the Routine object back to whoever invoked the entry; nothing here runs it
    // further.
    template <class Owner>
    Description& routine(const char* name, Routine (Owner::*fn)()) {
        info_.operations.push_back({name, ArgKind::None, {}, [fn](Component& c, const Value&) {
                                        return (static_cast<T&>(c).*fn)();
                                    }});
        return *this;
    }

    template <class Owner, class A>
    Description& routine(const char* name, Routine (Owner::*fn)(A)) {
        info_.operations.push_back({name, argKindOf<A>(), {}, [fn](Component& c, const Value& v) {
                                        return (static_cast<T&>(c).*fn)(valueAs<A>(v));
                                    }});
        return *this;
    }

    /// `check` runs on every loaded instance once its whole tree is built.
    template <class Owner>
    Description& validate(void (Owner::*check)(ReadContext&)) {
        info_.validators.push_back(
            [check](Component& c, ReadContext& ctx) { (static_cast<T&>(c).*check)(ctx); });
        return *this;
    }

private:
    TypeInfo& info_;
};

}  // namespace engine
