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

// Runs a writer on `file` from counter `first`, kills it after `lifetime` and adds what it
// reported to `reported`. True when some commit was reported.
bool writeUntilKilled(const fs::path& file, std::int32_t first, std::chrono::microseconds lifetime,
                      Reported& reported) {
    int channel[2];
    if (::pipe2(channel, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "no pipe";
        return false;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        runWriter(file, first, channel[1]);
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
