#include "engine/physics/PairTable.h"

#include <algorithm>
#include <utility>

namespace engine {

std::uint64_t PairTable::keyOf(std::uint32_t a, std::uint32_t b) {
    if (a > b) std::swap(a, b);
    return (std::uint64_t{a} << 32) | b;
}

std::size_t PairTable::home(std::uint64_t key) const {
    // Fibonacci hashing spreads neighbouring slot numbers over the table.
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & (m_buckets.size() - 1);
}

std::size_t PairTable::findBucket(std::uint64_t key) const {
    if (m_buckets.empty()) return npos;
    const std::size_t mask = m_buckets.size() - 1;
    for (std::size_t i = home(key);; i = (i + 1) & mask) {
        const std::uint32_t slot = m_buckets[i];
        if (slot == 0) return npos;
        if (keyOf(m_entries[slot - 1]) == key) return i;
    }
}

std::size_t PairTable::find(std::uint32_t a, std::uint32_t b) const {
    const std::size_t bucket = findBucket(keyOf(a, b));
    return bucket == npos ? npos : m_buckets[bucket] - 1;
}

std::size_t PairTable::insert(std::uint32_t a, std::uint32_t b, bool& inserted) {
    const std::uint64_t key = keyOf(a, b);
    if (const std::size_t bucket = findBucket(key); bucket != npos) {
        inserted = false;
        return m_buckets[bucket] - 1;
    }
    if ((m_entries.size() + 1) * 2 > m_buckets.size()) {
        rehash(m_buckets.empty() ? 64 : m_buckets.size() * 2);
    }
    Entry e;
    e.a = static_cast<std::uint32_t>(key >> 32);
    e.b = static_cast<std::uint32_t>(key);
    m_entries.push_back(e);
    const std::size_t mask = m_buckets.size() - 1;
    std::size_t i = home(key);
    while (m_buckets[i] != 0)
        i = (i + 1) & mask;
    m_buckets[i] = static_cast<std::uint32_t>(m_entries.size());
    inserted = true;
    return m_entries.size() - 1;
}

void PairTable::eraseBucket(std::size_t hole) {
    // Backward-shift deletion keeps every probe chain unbroken without tombstones.
    const std::size_t mask = m_buckets.size() - 1;
    std::size_t j = hole;
    for (;;) {
        m_buckets[hole] = 0;
        for (;;) {
            j = (j + 1) & mask;
            if (m_buckets[j] == 0) return;
            const std::size_t h = home(keyOf(m_entries[m_buckets[j] - 1]));
            const bool stays = hole <= j ? (hole < h && h <= j) : (hole < h || h <= j);
            if (!stays) break;
        }
        m_buckets[hole] = m_buckets[j];
        hole = j;
    }
}

void PairTable::eraseAt(std::size_t index) {
    eraseBucket(findBucket(keyOf(m_entries[index])));
    const std::size_t last = m_entries.size() - 1;
    if (index != last) {
        const std::size_t moved = findBucket(keyOf(m_entries[last]));
        m_entries[index] = m_entries[last];
        m_buckets[moved] = static_cast<std::uint32_t>(index + 1);
    }
    m_entries.pop_back();
}

void PairTable::clear() {
    m_entries.clear();
    std::fill(m_buckets.begin(), m_buckets.end(), 0u);
}

void PairTable::rehash(std::size_t bucketCount) {
    m_buckets.assign(bucketCount, 0u);
    const std::size_t mask = bucketCount - 1;
    for (std::size_t e = 0; e < m_entries.size(); ++e) {
        std::size_t i = home(keyOf(m_entries[e]));
        while (m_buckets[i] != 0)
            i = (i + 1) & mask;
        m_buckets[i] = static_cast<std::uint32_t>(e + 1);
    }
}

}  // namespace engine
