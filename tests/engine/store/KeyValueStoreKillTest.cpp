#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/store/KeyValueStore.h"
#include "support/IntegrityCheck.h"
#include "support/Rounds.h"
#include "support/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr int kKeys = 8;

// What the writer sends the parent: a (key index, value) pair once its set returned true, or a
// negative key index when something went wrong on its side.
struct Record {
    std::int32_t key;
    std::int32_t value;
};
constexpr std::int32_t kOpenedBadly = -1;
constexpr std::int32_t kSetFailed = -2;
static_assert(sizeof(Record) <= PIPE_BUF, "records must reach the pipe whole");

void send(int out, Record record) {
    // A pipe write of at most PIPE_BUF bytes is atomic: the parent sees whole records only.
    if (::write(out, &record, sizeof record) != static_cast<ssize_t>(sizeof record)) ::_exit(5);
}

// The child: opens the store and writes until it is killed.
[[noreturn]] void runWriter(const fs::path& file, std::int32_t first, int out) {
    std::vector<std::string> warnings;
    auto store = KeyValueStore::open(file, &warnings);
    if (!warnings.empty() || !store.persistent()) {
        send(out, {kOpenedBadly, static_cast<std::int32_t>(warnings.size())});
        ::_exit(3);
    }
    std::array<std::string, kKeys> keys;
    for (int k = 0; k < kKeys; ++k)
        keys[k] = "k" + std::to_string(k);
    for (std::int32_t counter = first;; ++counter) {
        const std::int32_t key = counter % kKeys;
        if (!store.setInt(keys[key], counter)) {
            send(out, {kSetFailed, counter});
            ::_exit(4);
        }
        send(out, {key, counter});  // only now is the value known to be committed
    }
}

// A whole state of generation `g`: every key of it says g, in each of the three types.
std::string generationText(std::int32_t g) {
    return "generation " + std::to_string(g);
}

// The child of the whole-state test: writes generation after generation from `first`, each in
// one transaction over every key, and reports a generation (as key 0) once it is committed.
[[noreturn]] void runGenerationWriter(const fs::path& file, std::int32_t first, int out) {
    std::vector<std::string> warnings;
    auto store = KeyValueStore::open(file, &warnings);
    if (!warnings.empty() || !store.persistent()) {
        send(out, {kOpenedBadly, static_cast<std::int32_t>(warnings.size())});
        ::_exit(3);
    }
    for (std::int32_t g = first;; ++g) {
        KeyValueStore::Transaction transaction(store);
        for (int k = 0; k < kKeys; ++k) {
            const std::string key = "k" + std::to_string(k);
            // Some keys change type from one generation to the next.
            switch ((g + k) % 3) {
                case 0:
                    store.setInt(key, g);
                    break;
                case 1:
                    store.setFloat(key, static_cast<float>(g));
                    break;
                default:
                    store.setString(key, generationText(g));
                    break;
            }
        }
        if (!transaction.commit()) {
            send(out, {kSetFailed, g});
            ::_exit(4);
        }
        send(out, {0, g});
    }
}

// Collects whole records from `buffer`, keeping a partial tail for the next read.
void takeRecords(std::string& buffer, std::vector<Record>& records) {
    std::size_t used = 0;
    for (; buffer.size() - used >= sizeof(Record); used += sizeof(Record)) {
        Record record;
        std::memcpy(&record, buffer.data() + used, sizeof record);
        records.push_back(record);
    }
    buffer.erase(0, used);
}

// Reads from `in` until `deadline` or end of file; false at end of file.
bool readUntil(int in, std::chrono::steady_clock::time_point deadline, std::string& buffer) {
    char chunk[4096];
    for (;;) {
        const auto left = deadline - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) return true;
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
        const timespec timeout{static_cast<time_t>(ns / 1000000000),
                               static_cast<long>(ns % 1000000000)};
        pollfd fd{in, POLLIN, 0};
        const int ready = ::ppoll(&fd, 1, &timeout, nullptr);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return true;
        const ssize_t n = ::read(in, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        buffer.append(chunk, static_cast<std::size_t>(n));
    }
}

using Reported = std::array<std::int32_t, kKeys>;  // highest value reported per key, or -1

using WriterMain = void (*)(const fs::path& file, std::int32_t first, int out);

// Runs a writer on `file` from counter `first`, kills it after `lifetime` and adds what it
// reported to `reported`. True when some commit was reported.
bool writeUntilKilled(const fs::path& file, std::int32_t first, std::chrono::microseconds lifetime,
                      Reported& reported, WriterMain writer = runWriter) {
    int channel[2];
    if (::pipe2(channel, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "no pipe";
        return false;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        writer(file, first, channel[1]);
        ::_exit(6);
    }
    ::close(channel[1]);
    std::string buffer;
    const bool open = readUntil(channel[0], std::chrono::steady_clock::now() + lifetime, buffer);
    ::kill(child, SIGKILL);
    int status = 0;
    const pid_t waited = ::waitpid(child, &status, 0);
    // Whatever the child wrote before it died is still in the pipe.
    if (open) readUntil(channel[0], std::chrono::steady_clock::time_point::max(), buffer);
    ::close(channel[0]);

    std::vector<Record> records;
    takeRecords(buffer, records);
    for (const Record& record : records) {
        if (record.key == kOpenedBadly) ADD_FAILURE() << "the writer's store opened with warnings";
        if (record.key == kSetFailed)
            ADD_FAILURE() << "the writer's set of " << record.value << " failed";
        if (record.key < 0 || record.key >= kKeys) return false;
        reported[record.key] = std::max(reported[record.key], record.value);
    }
    EXPECT_TRUE(waited == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer ended on its own, status " << status;
    return !records.empty();
}

// Reopens `file`: it must open cleanly, and every key must hold at least the value reported for
// it. Returns one more than the highest value found, where the next writer goes on.
std::int32_t expectNothingLost(const fs::path& file, const Reported& reported) {
    std::vector<std::string> warnings;
    auto store = KeyValueStore::open(file, &warnings);
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    EXPECT_TRUE(store.persistent());
    std::int32_t next = 0;
    for (int k = 0; k < kKeys; ++k) {
        const int value = store.getInt("k" + std::to_string(k), -1);
        EXPECT_GE(value, reported[k]) << "k" << k << " lost a committed value";
        if (value >= 0) {
            EXPECT_EQ(value % kKeys, k) << "k" << k << " holds a value written to another key";
        }
        next = std::max(next, value + 1);
    }
    return next;
}

TEST(KeyValueStore, KeepsEveryReportedCommitWhenTheProcessIsKilled) {
    constexpr int kRounds = 60;
    constexpr unsigned kSeed = 0x71970e;
    TempDir dir;
    const fs::path file = dir / "progress.db";
    std::mt19937 random(kSeed);
    // From inside the open (recovering the last round's journal) to a hundred commits or so.
    std::uniform_int_distribution<int> lifetimeUs(1000, 40000);

    Reported reported;
    reported.fill(-1);
    std::int32_t next = 0;
    int roundsWithCommits = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round) + " of seed " + std::to_string(kSeed));
        const std::chrono::microseconds lifetime(lifetimeUs(random));
        if (writeUntilKilled(file, next, lifetime, reported)) ++roundsWithCommits;
        next = expectNothingLost(file, reported);
        if (testing::Test::HasFailure()) return;
    }
    // Guards against a test that never let the writer commit anything.
    EXPECT_GE(roundsWithCommits, kRounds / 4);
}

// Reopens `file` after a kill of the generation writer: it must open cleanly and pass SQLite's
// full check, and every key must hold one generation, in the type that generation gives it: the
// last one known committed (`known`: reported, or found by the last reopen) or the one after it,
// in flight at the kill. Returns that generation (-1 while none landed).
std::int32_t expectOneWholeGeneration(const fs::path& file, std::int32_t known) {
    std::vector<std::string> warnings;
    const auto store = KeyValueStore::open(file, &warnings);
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    EXPECT_TRUE(store.persistent());
    EXPECT_EQ(integrityCheck(file), "ok");
    std::vector<std::int32_t> found;
    for (int k = 0; k < kKeys; ++k) {
        const std::string key = "k" + std::to_string(k);
        if (!store.hasKey(key)) continue;
        const int asInt = store.getInt(key, -1);
        const float asFloat = store.getFloat(key, -1.0f);
        const std::string asText = store.getString(key);
        std::int32_t g = asInt >= 0 ? asInt : static_cast<std::int32_t>(asFloat);
        if (g < 0) g = asText.rfind("generation ", 0) == 0 ? std::stoi(asText.substr(11)) : -2;
        const int type = asInt >= 0 ? 0 : asFloat >= 0.0f ? 1 : 2;
        EXPECT_TRUE(g >= 0 && (g + k) % 3 == type && (type != 2 || asText == generationText(g)))
            << key << " holds no value of a generation";
        found.push_back(g);
    }
    if (found.empty()) {
        EXPECT_EQ(known, -1) << "every key lost its committed generation " << known;
        return -1;
    }
    EXPECT_EQ(found.size(), static_cast<std::size_t>(kKeys)) << "a torn state: keys are missing";
    const std::int32_t g = found.front();
    for (const std::int32_t other : found)
        EXPECT_EQ(other, g) << "a torn state: generations " << g << " and " << other;
    EXPECT_GE(g, known) << "a committed generation was lost";
    EXPECT_LE(g, known + 1) << "a generation that was never written";
    return g;
}

TEST(KeyValueStore, HoldsOneWholeStateAfterEveryKill) {
    // scripts/store-crash.sh runs a thousand rounds.
    const int rounds = roundsFromEnvironment("TIPTOE_KILL_ROUNDS", 40);
    const auto seed = static_cast<unsigned>(roundsFromEnvironment("TIPTOE_STORE_SEED", 0x3b01e));
    TempDir dir;
    const fs::path file = dir / "progress.db";
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> lifetimeUs(2000, 60000);
    Reported reported;
    reported.fill(-1);
    std::int32_t next = 0;
    int roundsWithCommits = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round) + " of seed " + std::to_string(seed));
        const std::chrono::microseconds lifetime(lifetimeUs(random));
        if (writeUntilKilled(file, next, lifetime, reported, runGenerationWriter))
            ++roundsWithCommits;
        next = expectOneWholeGeneration(file, std::max(reported[0], next - 1)) + 1;
        if (testing::Test::HasFailure()) return;
    }
    // Guards against a test that never let the writer commit anything.
    EXPECT_GE(roundsWithCommits, rounds / 4);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    std::printf("%d kill rounds in %lld ms: %d with commits, last generation %d\n", rounds,
                static_cast<long long>(took.count()), roundsWithCommits, next - 1);
}

// How long a writer takes from fork to its first commit in a new file, on this machine and
// build (sanitizers make it several times slower).
std::chrono::microseconds timeToFirstCommit(const fs::path& file) {
    int channel[2];
    if (::pipe2(channel, O_CLOEXEC) != 0) return std::chrono::microseconds(0);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        runWriter(file, 0, channel[1]);
    }
    ::close(channel[1]);
    Record record{};
    const bool got = ::read(channel[0], &record, sizeof record) == sizeof record;
    const auto took = std::chrono::steady_clock::now() - start;
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(channel[0]);
    EXPECT_TRUE(got && record.key == 0) << "the writer never committed";
    return std::chrono::duration_cast<std::chrono::microseconds>(took);
}

TEST(KeyValueStore, OpensCleanlyAfterAKillWhileCreatingTheFile) {
    constexpr int kRounds = 50;
    constexpr unsigned kSeed = 0xc4ea7e;
    TempDir dir;
    std::mt19937 random(kSeed);
    // Kill anywhere from before the open to a little after the first commit.
    const auto creation = timeToFirstCommit(dir / "calibration" / "progress.db");
    std::uniform_int_distribution<long> lifetimeUs(0, creation.count() * 3 / 2);
    int roundsWithCommits = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round) + " of seed " + std::to_string(kSeed));
        const fs::path file = dir / ("new-" + std::to_string(round)) / "progress.db";
        Reported reported;
        reported.fill(-1);
        // The first round dies before the file exists and the last one after its first commit,
        // whatever the machine's load did to the calibration; the rest fall in between.
        std::chrono::microseconds lifetime(lifetimeUs(random));
        if (round == 0) lifetime = std::chrono::microseconds(0);
        if (round == kRounds - 1)
            lifetime =
                std::max(creation * 4, std::chrono::microseconds(std::chrono::milliseconds(200)));
        if (writeUntilKilled(file, 0, lifetime, reported)) ++roundsWithCommits;
        expectNothingLost(file, reported);
        for (const auto& entry : fs::directory_iterator(file.parent_path())) {
            const std::string name = entry.path().filename().string();
            EXPECT_EQ(name.find(".creating-"), std::string::npos) << name << " was left behind";
        }
        if (testing::Test::HasFailure()) return;
    }
    // Some rounds must end before the file is made and some after, or the test saw nothing.
    EXPECT_GT(roundsWithCommits, 0);
    EXPECT_LT(roundsWithCommits, kRounds);
}

}  // namespace
}  // namespace engine
