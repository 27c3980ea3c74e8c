#pragma once
#include <functional>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/WorldSystem.h"

namespace engine {

class World;

/// The systems a world is made with, in frame order: every phase of the frame reaches them
/// front to back. A world makes all of them when it is made, so none appears part-way through
/// a frame and their order never depends on which component asked first.
class SystemList {
public:
    struct Entry {
        std::type_index type;
        std::function<std::unique_ptr<WorldSystem>(World&)> make;
    };

    /// Appends S (constructed from the world); a type listed twice keeps its first place.
    template <class S>
    SystemList& add() {
        static_assert(std::is_base_of_v<WorldSystem, S>);
        for (const Entry& e : entries_)
            if (e.type == std::type_index(typeid(S))) return *this;
        entries_.push_back(
            {std::type_index(typeid(S)),
             [](World& w) -> std::unique_ptr<WorldSystem> { return std::make_unique<S>(w); }});
        return *this;
    }

    const std::vector<Entry>& entries() const& { return entries_; }
    // Not of a temporary list: the entries would die with it.
    const std::vector<Entry>& entries() const&& = delete;

private:
    std::vector<Entry> entries_;
};

}  // namespace engine
