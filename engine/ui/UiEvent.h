#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

/// Names one listener of a UiEvent; 0 is never a valid id.
using ListenerId = uint32_t;

/// A UI event with arguments: an ordered list of listeners added in code. A listener is either
/// a function (removed by the id that adding it returned) or an (owner, member function) pair
/// (removed by the same pair, the last matching entry first, or by its id). Calling the event
/// calls every listener in the order added; listeners added during a call run from the next
/// call on, listeners removed during a call are skipped at once. A listener whose owner is a
/// component stops being called when that component is destroyed. Calling never allocates.
template <class... Args>
class UiEvent {
public:
    /// The returned id removes exactly this listener.
    ListenerId add(std::function<void(Args...)> fn) {
        auto e = std::make_unique<Entry>();
        e->id = nextId_++;
        e->fn = std::move(fn);
        entries_.push_back(std::move(e));
        return entries_.back()->id;
    }

    template <class C>
    ListenerId add(C* owner, void (C::*fn)(Args...)) {
        auto e = std::make_unique<Entry>();
        e->id = nextId_++;
        e->owner = owner;
        e->key = keyOf(fn);
        e->fn = [owner, fn](Args... args) { (owner->*fn)(args...); };
        if constexpr (std::is_base_of_v<Component, C>) e->alive = owner->lifeToken();
        entries_.push_back(std::move(e));
        return entries_.back()->id;
    }

    /// True when a listener was removed.
    bool remove(ListenerId id) {
        for (auto& e : entries_)
            if (e->id == id && !e->removed) return drop(*e);
        return false;
    }

    template <class C>
    bool remove(C* owner, void (C::*fn)(Args...)) {
        const Key key = keyOf(fn);
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
            if (!(*it)->removed && (*it)->owner == owner && (*it)->key == key) return drop(**it);
        return false;
    }

    void clear() {
        for (auto& e : entries_)
            e->removed = true;
        if (depth_ > 0)
            dirty_ = true;
        else
            compact();
    }

    void operator()(Args... args) {
        ++depth_;
        const size_t n = entries_.size();
        for (size_t i = 0; i < n; ++i) {
            // Entries are boxed: a listener that adds one may grow the list under this call.
            const Entry& e = *entries_[i];
            if (e.removed || (e.alive && !*e.alive)) continue;
            e.fn(args...);
        }
        if (--depth_ == 0 && dirty_) compact();
    }

    /// Listeners not removed.
    size_t size() const {
        size_t n = 0;
        for (const auto& e : entries_)
            n += e->removed ? 0 : 1;
        return n;
    }
    bool empty() const { return size() == 0; }

private:
    using Key = std::array<unsigned char, 16>;
    struct Entry {
        ListenerId id = 0;
        std::function<void(Args...)> fn;
        const void* owner = nullptr;
        Key key{};
        std::shared_ptr<bool> alive;
        bool removed = false;
    };

    template <class Fn>
    static Key keyOf(Fn fn) {
        static_assert(sizeof(Fn) <= sizeof(Key));
        Key k{};
        std::memcpy(k.data(), &fn, sizeof(Fn));
        return k;
    }

    bool drop(Entry& e) {
        if (e.removed) return false;
        e.removed = true;
        // During a call the entry stays in place so the running loop's indices hold.
        if (depth_ > 0)
            dirty_ = true;
        else
            compact();
        return true;
    }

    void compact() {
        std::erase_if(entries_, [](const auto& e) { return e->removed; });
        dirty_ = false;
    }

    std::vector<std::unique_ptr<Entry>> entries_;
    ListenerId nextId_ = 1;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace engine
