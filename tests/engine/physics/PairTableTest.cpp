/*
 * Checks a table of unordered id pairs, first by hand and then against std::map under a long run
 * of inserts and erasures. Indices from find and insert are used at once, since an erasure may
 * move another entry.
 */
#include "engine/physics/PairTable.h"

#include <cstdint>
#include <map>
#include <utility>

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(PairTable, FindsPairsInEitherOrder) {
    PairTable table;
    bool inserted = false;
    const std::size_t i = table.insert(7, 3, inserted);
    EXPECT_TRUE(inserted);
    // The smaller id is stored first whatever the order of the arguments, which is why both
    // lookups below give one index.
    EXPECT_EQ(table[i].a, 3u);
    EXPECT_EQ(table[i].b, 7u);
    EXPECT_EQ(table.find(3, 7), i);
    EXPECT_EQ(table.find(7, 3), i);
    EXPECT_EQ(table.insert(3, 7, inserted), i);
    EXPECT_FALSE(inserted);
    EXPECT_EQ(table.find(3, 8), PairTable::npos);
    EXPECT_EQ(table.size(), 1u);
}

// Random inserts and erasures against std::map: catches broken probe chains after erasing,
// stale indices after the last entry moves into a hole, and lost entries when growing.
TEST(PairTable, MatchesAReferenceMapUnderRandomChurn) {
    PairTable table;
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint64_t> reference;
    std::uint32_t s = 12345;
    auto next = [&s](std::uint32_t range) {
        // A fixed seed makes a failing round repeatable. The low bits of such a generator repeat
        // quickly, so the result drops eight of them.
        s = 1664525u * s + 1013904223u;
        return (s >> 8) % range;
    };
    for (int round = 0; round < 20000; ++round) {
        // Sixty ids give only 1770 pairs, so 20000 rounds keep coming back to pairs that were
        // stored or erased before.
        std::uint32_t a = next(60);
        std::uint32_t b = next(60);
        if (a == b) continue;
        if (a > b) std::swap(a, b);
        const std::size_t found = table.find(a, b);
        const auto it = reference.find({a, b});
        ASSERT_EQ(found != PairTable::npos, it != reference.end());
        // The draw comes before the lookup result in the condition, so the random sequence does
        // not depend on what the table holds.
        if (next(3) == 0 && found != PairTable::npos) {
            EXPECT_EQ(table[found].testedEpoch, it->second);
            table.eraseAt(found);
            reference.erase(it);
        } else if (found == PairTable::npos) {
            bool inserted = false;
            // Inserted as (b, a) though looked up as (a, b), so the ordering is exercised here as
            // well.
            const std::size_t i = table.insert(b, a, inserted);
            ASSERT_TRUE(inserted);
            // The round number marks the entry: a lookup that lands on a wrong entry shows up as a
            // wrong epoch.
            table[i].testedEpoch = static_cast<std::uint64_t>(round);
            reference[{a, b}] = static_cast<std::uint64_t>(round);
        }
        ASSERT_EQ(table.size(), reference.size());
    }
    for (const auto& [key, epoch] : reference) {
        const std::size_t i = table.find(key.first, key.second);
        ASSERT_NE(i, PairTable::npos);
        EXPECT_EQ(table[i].testedEpoch, epoch);
    }
    table.clear();
    EXPECT_EQ(table.size(), 0u);
    EXPECT_EQ(table.find(reference.begin()->first.first, reference.begin()->first.second),
              PairTable::npos);
}

}  // namespace
}  // namespace engine
