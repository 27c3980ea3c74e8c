#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

/// Unordered pairs of collider slots with their overlap state: a dense array to walk each step
/// and an open-addressing index to find a pair. Erasing moves the last entry into the hole, so
/// a walk that erases at i must look at i again. Nothing allocates once capacity is reached.
class PairTable {
public:
    struct Entry {
        std::uint32_t a = 0;  // a < b
        std::uint32_t b = 0;
        std::uint64_t testedEpoch = 0;
        bool tested = false;
        bool overlapping = false;
        /// The bounding boxes parted while overlapping: the exit is reported by the next step.
        bool gone = false;
    };

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    /// Index of the pair, or npos. Order of a and b does not matter.
    std::size_t find(std::uint32_t a, std::uint32_t b) const;
    /// Index of the pair, inserting a fresh entry when absent.
    std::size_t insert(std::uint32_t a, std::uint32_t b, bool& inserted);
    void eraseAt(std::size_t index);
    void clear();

    std::size_t size() const { return entries_.size(); }
    Entry& operator[](std::size_t i) { return entries_[i]; }
    const Entry& operator[](std::size_t i) const { return entries_[i]; }

private:
    static std::uint64_t keyOf(std::uint32_t a, std::uint32_t b);
    static std::uint64_t keyOf(const Entry& e) { return keyOf(e.a, e.b); }
    std::size_t home(std::uint64_t key) const;
    std::size_t findBucket(std::uint64_t key) const;
    void eraseBucket(std::size_t bucket);
    void rehash(std::size_t bucketCount);

    std::vector<Entry> entries_;
    std::vector<std::uint32_t> buckets_;  // entry index + 1; 0 is empty
};

}  // namespace engine
