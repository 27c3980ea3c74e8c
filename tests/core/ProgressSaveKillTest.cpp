// A won level's progress is saved whole: a process killed at any moment while it saves leaves
// the store with one whole progress state, never the locking index of one and the current
// level of another.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <set>
#include <thread>
#include <utility>

#include "core/PreferenceManager.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// (locking index, current level) as the menu would read them.
using Progress = std::pair<int, int>;
constexpr Progress kFresh{1, 1};
constexpr Progress kStates[2] = {{4, 4}, {9, 2}};

// The child: saves the two states in turn, as fast as it can, until it is killed.
[[noreturn]] void saveForever(const fs::path& file) {
    engine::Engine engine(engine::SystemList{});
    std::vector<std::string> warnings;
    engine.useStore(engine::KeyValueStore::open(file, &warnings));
    if (!warnings.empty() || !engine.store().persistent()) ::_exit(3);
    engine::World world(engine);
    for (int i = 0;; ++i) {
        const Progress p = kStates[i % 2];
        if (!PreferenceManager::saveProgress(world, p.first, p.second)) ::_exit(4);
    }
}

Progress reopen(const fs::path& file) {
    engine::Engine engine(engine::SystemList{});
    std::vector<std::string> warnings;
    engine.useStore(engine::KeyValueStore::open(file, &warnings));
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    engine::World world(engine);
    return {PreferenceManager::getLevelLockingIndex(world),
            PreferenceManager::getCurrentLevel(world)};
}

TEST(ProgressSave, AKilledSaveLeavesOneWholeState) {
    constexpr int kRounds = 200;
    constexpr unsigned kSeed = 0x5a7e;
    TempDir dir;
    const fs::path file = dir / "progress.db";
    std::mt19937 random(kSeed);
    // From inside the store's open to a few dozen saves.
    std::uniform_int_distribution<int> lifetimeUs(500, 12000);
    std::set<Progress> seen;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round) + " of seed " + std::to_string(kSeed));
        const pid_t child = ::fork();
        if (child == 0) saveForever(file);
        std::this_thread::sleep_for(std::chrono::microseconds(lifetimeUs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the saver ended on its own, status " << status;

        const Progress now = reopen(file);
        const bool whole =
            now == kStates[0] || now == kStates[1] || (seen.empty() && now == kFresh);
        ASSERT_TRUE(whole) << "a torn save: locking index " << now.first << ", current level "
                           << now.second;
        if (now != kFresh) seen.insert(now);
    }
    // Guards against a test whose saver never got a save through.
    EXPECT_EQ(seen.size(), 2u) << "both states should have been found after some kill";
}

}  // namespace
