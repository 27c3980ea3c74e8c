#pragma once
#include <array>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

/// A parameterless event: an ordered list of (object, member function) subscriptions. Calling
/// it calls every subscription in the order made; subscriptions added or removed during a call
/// take effect from the next call. Unsubscribing removes the last matching entry. A component
/// destroyed while still subscribed is skipped.
class Event {
public:
    template <class C>
    void subscribe(C* object, void (C::*fn)()) {
        subs_.push_back(make(object, fn));
    }
    template <class C>
    void unsubscribe(C* object, void (C::*fn)()) {
        const Sub probe = make(object, fn);
        for (auto it = subs_.rbegin(); it != subs_.rend(); ++it)
            if (it->object == probe.object && it->key == probe.key) {
                subs_.erase(std::next(it).base());
                return;
            }
    }
    void operator()() const {
        const std::vector<Sub> snapshot = subs_;
        for (const Sub& s : snapshot)
            if (!s.alive || *s.alive) s.thunk(s.object, s.key);
    }
    size_t size() const { return subs_.size(); }
    bool empty() const { return subs_.empty(); }
    void clear() { subs_.clear(); }

private:
    using Key = std::array<unsigned char, 16>;
    struct Sub {
        void* object;
        Key key;
        void (*thunk)(void*, const Key&);
        std::shared_ptr<bool> alive;
    };
    template <class C>
    static Sub make(C* object, void (C::*fn)()) {
        using Fn = void (C::*)();
        static_assert(sizeof(Fn) <= sizeof(Key));
        Sub s{object, {}, nullptr, nullptr};
        std::memcpy(s.key.data(), &fn, sizeof(Fn));
        s.thunk = [](void* o, const Key& k) {
            Fn f;
            std::memcpy(&f, k.data(), sizeof(Fn));
            (static_cast<C*>(o)->*f)();
        };
        if constexpr (std::is_base_of_v<Component, C>) s.alive = object->lifeToken();
        return s;
    }

    std::vector<Sub> subs_;
};

}  // namespace engine
