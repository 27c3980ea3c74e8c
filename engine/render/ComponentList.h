#pragma once
#include <algorithm>
#include <vector>

namespace engine {

/// The enabled components of one kind that a system walks every frame. Removal leaves a null
/// in place so a walk by index that triggers removals stays valid; compact() drops the nulls
/// between walks. Neither adding an item already seen nor removing allocates.
template <class T>
class ComponentList {
public:
    explicit ComponentList(size_t reserve = 0) { items_.reserve(reserve); }

    void add(T* item) {
        if (std::find(items_.begin(), items_.end(), item) == items_.end()) items_.push_back(item);
    }
    void remove(T* item) {
        auto it = std::find(items_.begin(), items_.end(), item);
        if (it == items_.end()) return;
        *it = nullptr;
        dirty_ = true;
    }
    void compact() {
        if (!dirty_) return;
        std::erase(items_, nullptr);
        dirty_ = false;
    }
    /// May hold nulls of items removed since the last compact().
    std::vector<T*>& items() { return items_; }
    const std::vector<T*>& items() const { return items_; }

private:
    std::vector<T*> items_;
    bool dirty_ = false;
};

}  // namespace engine
