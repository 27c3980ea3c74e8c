// Power cuts at random points of a session: after the cut, only what was synced is sure to be on
// the disk, and of the rest any part may be, torn at sector granularity. The reopened store must
// hold every value it reported committed, as one whole state, and pass SQLite's full check.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "engine/store/KeyValueStore.h"
#include "support/IntegrityCheck.h"
#include "support/PowerCutVfs.h"
#include "support/Rounds.h"
#include "support/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using Value = std::variant<int, float, std::string>;
using State = std::map<std::string, Value>;

constexpr int kKeys = 10;

std::string keyName(int k) {
    return "k" + std::to_string(k);
}

// Everything the store holds under the test's keys, with each value's type.
State readState(const KeyValueStore& store) {
    State state;
    for (int k = 0; k < kKeys; ++k) {
        const std::string key = keyName(k);
        if (!store.hasKey(key)) continue;
        // Two different defaults tell a stored value from a default.
        if (const int i = store.getInt(key, 1); i == store.getInt(key, 2)) {
            state[key] = i;
        } else if (const float f = store.getFloat(key, 1.0f); f == store.getFloat(key, 2.0f)) {
            state[key] = f;
        } else {
            state[key] = store.getString(key, "a") == store.getString(key, "b")
                             ? Value(store.getString(key))
                             : Value(std::string("(a value of no known type)"));
        }
    }
    return state;
}

std::string describe(const State& state) {
    std::string text;
    for (const auto& [key, value] : state) {
        text += key + "=";
        if (const int* i = std::get_if<int>(&value)) text += std::to_string(*i);
        if (const float* f = std::get_if<float>(&value)) text += std::to_string(*f) + "f";
        if (const auto* s = std::get_if<std::string>(&value))
            text += "\"" + s->substr(0, 8) + "\"(" + std::to_string(s->size()) + ")";
        text += " ";
    }
    return text;
}

// One session's writes, drawn from `random`, applied to the store and followed in `state`.
class Writer {
public:
    Writer(KeyValueStore& store, std::mt19937& random) : store_(store), random_(random) {}

    // Sets or deletes a key in the store and in `state`; false when the store refused.
    bool writeOne(State& state) {
        const std::string key = keyName(pick(0, kKeys - 1));
        switch (pick(0, 5)) {
            case 0:
            case 1: {
                const int value = pick(-1000000, 1000000);
                state[key] = value;
                return store_.setInt(key, value);
            }
            case 2: {
                const float value = static_cast<float>(pick(-100000, 100000)) / 64.0f;
                state[key] = value;
                return store_.setFloat(key, value);
            }
            case 3:
            case 4: {
                // Now and then longer than a page, so one commit spans several.
                const int length = pick(0, 9) == 0 ? pick(4000, 20000) : pick(0, 40);
                std::string value(static_cast<std::size_t>(length), 'a');
                for (auto& c : value)
                    c = static_cast<char>(pick(32, 126));
                state[key] = value;
                return store_.setString(key, value);
            }
            default:
                state.erase(key);
                return store_.deleteKey(key);
        }
    }

    // One step of the session: a single write or a transaction of several, committed or left.
    // Returns false when the store refused; `landed` is then the state had the step landed.
    bool step(State& committed, State& landed) {
        landed = committed;
        const int kind = pick(0, 9);
        if (kind < 6) {
            const bool ok = writeOne(landed);
            if (ok) committed = landed;
            return ok;
        }
        const bool abandon = kind == 9;
        KeyValueStore::Transaction transaction(store_);
        const int writes = pick(2, 6);
        for (int i = 0; i < writes; ++i) {
            if (!writeOne(landed)) {
                // The transaction is undone (or never reached the disk): nothing of it lands.
                landed = committed;
                return false;
            }
        }
        if (abandon) {
            landed = committed;
            return true;  // leaving the scope undoes it
        }
        const bool ok = transaction.commit();
        if (ok) committed = landed;
        return ok;
    }

private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    KeyValueStore& store_;
    std::mt19937& random_;
};

TEST(KeyValueStore, KeepsEveryReportedCommitThroughAPowerCut) {
    const int rounds = roundsFromEnvironment("TIPTOE_POWER_CUT_ROUNDS", 120);
    const auto seed =
        static_cast<std::uint32_t>(roundsFromEnvironment("TIPTOE_STORE_SEED", 0x90e7));
    TempDir dir;
    const fs::path file = dir / "progress.db";
    {
        std::vector<std::string> warnings;
        ASSERT_TRUE(KeyValueStore::open(file, &warnings).persistent());
    }
    std::mt19937 random(seed);
    State committed;
    int cutsInWrites = 0;
    int tornStates = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round) + " of seed " + std::to_string(seed));
        // Now and then a session long enough for a checkpoint (every thousand pages).
        const int steps = std::uniform_int_distribution<int>(0, 7)(random) == 0
                              ? 1500
                              : std::uniform_int_distribution<int>(1, 120)(random);
        const long cutAt = std::uniform_int_distribution<long>(0, steps * 3L)(random);
        constexpr PowerCutVfs::Landing kLandings[] = {PowerCutVfs::Landing::lost,
                                                      PowerCutVfs::Landing::inOrder,
                                                      PowerCutVfs::Landing::scattered};
        const auto landing = kLandings[round % 3];
        PowerCutVfs vfs("tiptoe-power-cut", static_cast<std::uint32_t>(random()), cutAt, landing);

        std::optional<State> inFlight;  // the state had the refused step landed
        {
            std::vector<std::string> warnings;
            KeyValueStore store = KeyValueStore::open(file, &warnings, vfs.name());
            if (store.persistent()) {
                EXPECT_TRUE(warnings.empty()) << warnings.front();
                Writer writer(store, random);
                State landed;
                for (int i = 0; i < steps; ++i) {
                    if (!writer.step(committed, landed)) {
                        EXPECT_TRUE(vfs.powerIsCut())
                            << "a refusal without a cut: " << store.lastError();
                        inFlight = landed;
                        ++cutsInWrites;
                        break;
                    }
                }
            } else {
                // Only a cut while opening may keep the file from being used.
                EXPECT_TRUE(vfs.powerIsCut());
                EXPECT_FALSE(warnings.empty());
            }
        }
        vfs.settle();

        std::vector<std::string> warnings;
        const KeyValueStore store = KeyValueStore::open(file, &warnings);
        ASSERT_TRUE(warnings.empty()) << warnings.front();
        ASSERT_TRUE(store.persistent());
        const State found = readState(store);
        const bool whole = found == committed || (inFlight && found == *inFlight);
        ASSERT_TRUE(whole) << "found      " << describe(found) << "\ncommitted  "
                           << describe(committed) << "\nin flight  "
                           << (inFlight ? describe(*inFlight) : "(none)");
        if (inFlight && found == *inFlight && found != committed) ++tornStates;
        ASSERT_EQ(integrityCheck(file), "ok");
        committed = found;
    }
    // Guards against a test whose cuts never fell inside a session's writes.
    EXPECT_GT(cutsInWrites, rounds / 4);
    std::printf("%d rounds: %d cuts during writes, %d in-flight writes found landed\n", rounds,
                cutsInWrites, tornStates);
}

}  // namespace
}  // namespace engine
