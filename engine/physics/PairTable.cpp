/*
 * Keeps a set of unordered index pairs in a packed array, with an open-addressed hash table over
 * it for lookup. A bucket holds an entry's position plus one, so 0 can mean empty. Erasing moves
 * the last entry into the gap, so positions from find() or insert() hold only until the next erase
 * or clear.
 */
#include "engine/physics/PairTable.h"

#include <algorithm>
#include <utility>

namespace engine {

std::uint64_t PairTable::keyOf(std::uint32_t a, std::uint32_t b) {
    if (a > b) std::swap(a, b);
    // The smaller index goes in the high half, so (7, 3) and (3, 7) share one key.
    return (std::uint64_t{a} << 32) | b;
}

std::size_t PairTable::home(std::uint64_t key) const {
    // Fibonacci hashing spreads neighbouring slot numbers over the table.
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & (buckets_.size() - 1);
}

std::size_t PairTable::findBucket(std::uint64_t key) const {
    if (buckets_.empty()) return npos;
    const std::size_t mask = buckets_.size() - 1;
    // Ends because insert() keeps at least half the buckets empty, so a probe always reaches a 0.
    for (std::size_t i = home(key);; i = (i + 1) & mask) {
        const std::uint32_t slot = buckets_[i];
        if (slot == 0) return npos;
        if (keyOf(entries_[slot - 1]) == key) return i;
    }
}

std::size_t PairTable::find(std::uint32_t a, std::uint32_t b) const {
    const std::size_t bucket = findBucket(keyOf(a, b));
    return bucket == npos ? npos : buckets_[bucket] - 1;
}

std::size_t PairTable::insert(std::uint32_t a, std::uint32_t b, bool& inserted) {
    const std::uint64_t key = keyOf(a, b);
    if (const std::size_t bucket = findBucket(key); bucket != npos) {
        inserted = false;
        return buckets_[bucket] - 1;
    }
    // Grows before the table is more than half full: with 64 buckets the 33rd entry gives 66 > 64
    // and doubles them to 128.
    if ((entries_.size() + 1) * 2 > buckets_.size()) {
        rehash(buckets_.empty() ? 64 : buckets_.size() * 2);
    }
    Entry e;
    e.a = static_cast<std::uint32_t>(key >> 32);
    e.b = static_cast<std::uint32_t>(key);
    entries_.push_back(e);
    const std::size_t mask = buckets_.size() - 1;
    // The probe starts afresh because a rehash may have changed every home bucket.
    std::size_t i = home(key);
    while (buckets_[i] != 0)
        i = (i + 1) & mask;
    buckets_[i] = static_cast<std::uint32_t>(entries_.size());
    inserted = true;
    return entries_.size() - 1;
}

void PairTable::eraseBucket(std::size_t hole) {
    // Backward-shift deletion keeps every probe chain unbroken without tombstones.
    const std::size_t mask = buckets_.size() - 1;
    std::size_t j = hole;
    for (;;) {
        buckets_[hole] = 0;
        for (;;) {
            j = (j + 1) & mask;
            if (buckets_[j] == 0) return;
            const std::size_t h = home(keyOf(entries_[buckets_[j] - 1]));
            // An entry stays if its home lies after the hole, up to j, going round the end. With
            // the hole at 5 and j at 7, home 6 stays, but home 5 must move back, or its probe
            // would stop at the hole.
            const bool stays = hole <= j ? (hole < h && h <= j) : (hole < h || h <= j);
            if (!stays) break;
        }
        buckets_[hole] = buckets_[j];
        hole = j;
    }
}

void PairTable::eraseAt(std::size_t index) {
    // Must come before entries_ changes, because the shift reads the keys through it.
    eraseBucket(findBucket(keyOf(entries_[index])));
    const std::size_t last = entries_.size() - 1;
    if (index != last) {
        // Found while the last entry is still in place; its bucket is then pointed at the new
        // position.
        const std::size_t moved = findBucket(keyOf(entries_[last]));
        entries_[index] = entries_[last];
        buckets_[moved] = static_cast<std::uint32_t>(index + 1);
    }
    entries_.pop_back();
}

void PairTable::clear() {
    entries_.clear();
    // The bucket count is kept, so refilling to the same size needs no rehash.
    std::fill(buckets_.begin(), buckets_.end(), 0u);
}

void PairTable::rehash(std::size_t bucketCount) {
    buckets_.assign(bucketCount, 0u);
    const std::size_t mask = bucketCount - 1;
    for (std::size_t e = 0; e < entries_.size(); ++e) {
        std::size_t i = home(keyOf(entries_[e]));
        // Stored pairs are all different, so the first empty bucket will do without comparing
        // keys.
        while (buckets_[i] != 0)
            i = (i + 1) & mask;
        buckets_[i] = static_cast<std::uint32_t>(e + 1);
    }
}

}  // namespace engine
