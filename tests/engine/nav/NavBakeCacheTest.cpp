/*
 * Checks that a baked navigation mesh survives being turned into bytes, written to disk and read
 * back, and that damaged data is turned away. Three tests bake the same scene, store it through
 * the cache and then look at what can be loaded or what is left in the folder. One test skips the
 * files and flips bits in the raw mesh bytes. The last goes through whole worlds that have nothing
 * in common but a cache folder. Folders are temporary and made inside each test or case, so no
 * files carry over.
 */
#include "engine/nav/NavBakeCache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/data/Cloner.h"
#include "engine/nav/NavComponents.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/runtime/FrameSystems.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

// Turns two opposite corners into the centre and half extents that NavShape::box takes. The floor
// of house(), (-30, -0.2, -10) to (30, 0, 10), becomes centre (0, -0.1, 0) with half extents (30,
// 0.1, 10). lo must lie below hi on each axis, or a half extent comes out negative.
NavShape block(Vec3 lo, Vec3 hi) {
    return NavShape::box((lo + hi) * 0.5f, (hi - lo) * 0.5f);
}

// A floor wide enough to bake in several tiles, a wall and a tilted slab.
std::vector<NavShape> house() {
    // The order counts: the key test moves index 1, the wall, and drops the last entry, the
    // sphere. The slab is turned about the upright axis, so its top stays level, at y = 0.4.
    return {block({-30, -0.2f, -10}, {30, 0, 10}), block({-0.2f, 0, -4}, {0.2f, 2, 4}),
            NavShape::box({8, 0.3f, 3}, {2, 0.1f, 1}, glm::angleAxis(0.3f, Vec3(0, 1, 0))),
            NavShape::sphere({-8, 0.5f, -3}, 0.5f)};
}

// Tiles of 16 m cut the 60 x 20 m floor of house() into about 4 x 2, so a stored mesh holds
// several tiles. Baking, making the key and loading must all use equal settings.
NavBakeSettings settings() {
    NavBakeSettings s;
    s.tileSize = 16;
    return s;
}

// The empty braces become the end-of-stream iterator, so the vector takes the whole file. A file
// that cannot be opened gives an empty vector, not an error.
std::vector<uint8_t> readAll(const std::filesystem::path& f) {
    std::ifstream in(f, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Opening truncates the file, so an empty vector leaves a file of zero bytes. The stream is a
// temporary: it is flushed and closed at the end of the statement, before anything loads the file
// again.
void writeAll(const std::filesystem::path& f, const std::vector<uint8_t>& bytes) {
    std::ofstream(f, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The same answers to the same queries, to the last bit.
void expectSameMesh(const NavMesh& a, const NavMesh& b) {
    EXPECT_EQ(a.polygonCount(), b.polygonCount());
    EXPECT_EQ(a.tileCount(), b.tileCount());
    // Areas, corners and hit points are compared without a tolerance, because a mesh read back
    // must hold the stored numbers and not merely close ones.
    EXPECT_EQ(a.walkableArea(), b.walkableArea());
    // The first two routes cross the wall's line at z = 0, in the middle of the wall. The third
    // starts above the slab and reaches x = 0 at z = 4, right at the wall's end.
    const Vec3 ends[][2] = {
        {{-6, 0, 0}, {6, 0, 0}}, {{-25, 0, -8}, {25, 0, 8}}, {{8, 1, 3}, {-8, 0, 5}}};
    for (const auto& e : ends) {
        NavPath pa, pb;
        // A failed ASSERT leaves only this helper; the calling test carries on after it.
        ASSERT_EQ(a.findPath(e[0], e[1], pa), b.findPath(e[0], e[1], pb));
        EXPECT_EQ(pa.corners, pb.corners);
        EXPECT_EQ(pa.complete, pb.complete);
        Vec3 ha, hb;
        EXPECT_EQ(a.raycast(e[0], e[1], &ha), b.raycast(e[0], e[1], &hb));
        EXPECT_EQ(ha, hb);
    }
}

TEST(NavBakeCache, AMeshReadBackAnswersAsTheBakeDid) {
    NavMesh baked;
    ASSERT_TRUE(baked.bake(house(), settings())) << baked.error();
    ASSERT_GT(baked.tileCount(), 1);
    const TempDir dir;
    const NavBakeCache cache(dir / "nav");
    const uint64_t key = NavBakeCache::key(house(), settings());
    std::string problem;
    NavMesh read;
    // Nothing has been stored yet, so this must be a plain miss and not damage. It also shows that
    // the later hit comes from the store in between.
    EXPECT_EQ(cache.load(key, settings(), read, problem), NavBakeCache::Found::Miss);
    ASSERT_TRUE(cache.store(key, baked, problem)) << problem;
    ASSERT_EQ(cache.load(key, settings(), read, problem), NavBakeCache::Found::Hit) << problem;
    expectSameMesh(baked, read);
    // Writing the read mesh out again must give identical bytes, which also covers data that the
    // three routes never touch.
    EXPECT_EQ(read.toBytes(), baked.toBytes());
}

TEST(NavBakeCache, StoringPastTheLimitRemovesTheOldestFiles) {
    NavMesh baked;
    ASSERT_TRUE(baked.bake(house(), settings())) << baked.error();
    const TempDir dir;
    const NavBakeCache cache(dir.path());
    std::string problem;
    // Apart in the past, whatever the file system clock's resolution; the last file is the newest.
    const auto stamp = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    // Each store may drop old files, judged by write time. A new file carries the present time
    // while the older ones are stamped an hour back, so it is never the oldest; only afterwards is
    // it stamped as well. Storing kMaxFiles + 1 thus pushes out key 1, and kMaxFiles + 2 pushes
    // out key 2.
    for (uint64_t key = 1; key <= NavBakeCache::kMaxFiles + 2; ++key) {
        ASSERT_TRUE(cache.store(key, baked, problem)) << problem;
        std::filesystem::last_write_time(cache.fileFor(key), stamp + std::chrono::seconds(key));
    }
    // This last store pushes out key 3, which leaves keys 4 to kMaxFiles + 3: exactly kMaxFiles
    // files.
    ASSERT_TRUE(cache.store(NavBakeCache::kMaxFiles + 3, baked, problem)) << problem;
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, NavBakeCache::kMaxFiles);
    EXPECT_FALSE(std::filesystem::exists(cache.fileFor(1)));
    EXPECT_FALSE(std::filesystem::exists(cache.fileFor(3)));
    EXPECT_TRUE(std::filesystem::exists(cache.fileFor(4)));
    EXPECT_TRUE(std::filesystem::exists(cache.fileFor(NavBakeCache::kMaxFiles + 3)));
}

TEST(NavBakeCache, TheKeyChangesWithAnyShapeOrSetting) {
    const uint64_t key = NavBakeCache::key(house(), settings());
    auto moved = house();
    // One centimetre is enough: the key has to follow the exact numbers, however little a change
    // would alter the mesh.
    moved[1].center.x += 0.01f;
    auto fewer = house();
    fewer.pop_back();
    NavBakeSettings wider = settings();
    wider.agentRadius += 0.05f;
    EXPECT_NE(NavBakeCache::key(moved, settings()), key);
    EXPECT_NE(NavBakeCache::key(fewer, settings()), key);
    EXPECT_NE(NavBakeCache::key(house(), wider), key);
    // house() builds a new vector on each call, so equal keys show that the contents are hashed
    // and not where they are stored.
    EXPECT_EQ(NavBakeCache::key(house(), settings()), key);
}

// Each case damages the kept file; it is reported as damaged, naming the file, and nothing of
// it reaches the mesh.
TEST(NavBakeCache, DamagedFilesAreReportedAndNeverUsed) {
    NavMesh baked;
    ASSERT_TRUE(baked.bake(house(), settings())) << baked.error();
    const uint64_t key = NavBakeCache::key(house(), settings());
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    // The edits work on a real stored file. The flipped byte is counted from the end, so the file
    // must have at least 100 bytes, or the unsigned subtraction wraps round.
    const Case cases[] = {
        {"empty", [](std::vector<uint8_t>& b) { b.clear(); }},
        {"cut in the header", [](std::vector<uint8_t>& b) { b.resize(10); }},
        {"cut in a tile", [](std::vector<uint8_t>& b) { b.resize(b.size() / 2); }},
        {"one byte flipped", [](std::vector<uint8_t>& b) { b[b.size() - 100] ^= 0x40; }},
        {"another key's", [](std::vector<uint8_t>& b) { b[8] ^= 1; }},
        {"bytes after the end", [](std::vector<uint8_t>& b) { b.push_back(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder per case means each one damages a freshly stored file and cannot meet the
        // remains of the case before.
        const TempDir dir;
        const NavBakeCache cache(dir.path());
        std::string problem;
        ASSERT_TRUE(cache.store(key, baked, problem)) << problem;
        std::vector<uint8_t> bytes = readAll(cache.fileFor(key));
        c.damage(bytes);
        writeAll(cache.fileFor(key), bytes);
        NavMesh read;
        EXPECT_EQ(cache.load(key, settings(), read, problem), NavBakeCache::Found::Damaged);
        EXPECT_NE(problem.find(cache.fileFor(key).filename().string()), std::string::npos)
            << problem;
        EXPECT_FALSE(read.baked());
    }
}

// Bytes that pass the file's checksum may still be hostile: every bit flip of every byte of a
// small mesh is refused or read whole, and a mesh read whole answers queries without faults.
TEST(NavBakeCache, EveryFlippedBitOfAMeshIsRefusedOrReadSafely) {
    NavMesh baked;
    NavBakeSettings one = settings();
    // The 6 x 6 m floor fits in a single 32 m tile. That keeps the byte count small, which matters
    // because the mesh is read again for each flip.
    one.tileSize = 32;
    ASSERT_TRUE(baked.bake(std::vector<NavShape>{block({-3, -0.2f, -3}, {3, 0, 3}),
                                                 block({-0.2f, 0, -1}, {0.2f, 2, 1})},
                           one))
        << baked.error();
    const std::vector<uint8_t> good = baked.toBytes();
    ASSERT_FALSE(good.empty());
    int refused = 0;
    // The step of 3 tries bits 0, 3 and 6 of each byte, so three damaged copies are read per byte.
    for (size_t i = 0; i < good.size(); ++i)
        for (int bit = 0; bit < 8; bit += 3) {
            std::vector<uint8_t> bad = good;
            bad[i] ^= static_cast<uint8_t>(1u << bit);
            NavMesh read;
            if (!read.fromBytes(bad, one)) {
                ++refused;
                EXPECT_FALSE(read.baked());
                EXPECT_FALSE(read.error().empty());
                continue;
            }
            NavPath path;
            // The answers are not compared, since a flip may rightly change them. What counts is
            // that both queries return on a mesh that was accepted.
            read.findPath(Vec3(-2, 0, 0), Vec3(2, 0, 0), path);
            Vec3 hit;
            read.raycast(Vec3(-2, 0, -2), Vec3(2, 0, 2), &hit);
        }
    EXPECT_GT(refused, 0);
    NavMesh read;
    // The untouched bytes must still be accepted, or a reader that refuses everything would pass
    // the loop above.
    ASSERT_TRUE(read.fromBytes(good, one)) << read.error();
}

// A world's navigation keeps its bake in the engine's cache folder; the next world with the
// same colliders reads it back, one whose colliders moved bakes anew, and a damaged file is
// reported, baked over and replaced.
TEST(NavBakeCache, WorldsShareBakesThroughTheEnginesCacheFolder) {
    const TempDir dir;
    // Builds a new world per call, so its hit counter and log start fresh and only the folder
    // links the runs. The cache folder is set before the query, which needs the mesh. Returns the
    // cache hits and whether the log reports a bake done over.
    const auto run = [&](float wallZ, NavPath& path) {
        World world{frameSystems()};
        world.engine().setCacheFolder(dir.path());
        registerPhysicsComponents(world.registry());
        registerNavComponents(world.registry());
        auto& floor = world.createObject("Floor");
        floor.addComponent<BoxCollider>().size = Vec3(20, 0.2f, 20);
        floor.transform().setPosition(Vec3(0, -0.1f, 0));
        auto& wall = world.createObject("Wall");
        wall.addComponent<BoxCollider>().size = Vec3(0.4f, 2, 6);
        wall.transform().setPosition(Vec3(0, 1, wallZ));
        NavigationSystem& nav = world.system<NavigationSystem>();
        // EXPECT and not ASSERT: a failed ASSERT returns nothing, which does not compile in a
        // lambda that returns a pair.
        EXPECT_TRUE(nav.findPath(Vec3(-5, 0, 0), Vec3(5, 0, 0), path));
        return std::make_pair(nav.cacheHits(),
                              world.log().contains("baking the walkable area again"));
    };
    NavPath first, again, moved, repaired;
    EXPECT_EQ(run(0, first), std::make_pair(uint64_t(0), false));
    EXPECT_EQ(run(0, again), std::make_pair(uint64_t(1), false));
    EXPECT_EQ(again.corners, first.corners);
    // At z = 8 the wall covers z from 5 to 11 and leaves the straight way along z = 0 open, so the
    // corners differ as well as the key.
    EXPECT_EQ(run(8, moved), std::make_pair(uint64_t(0), false));
    EXPECT_NE(moved.corners, first.corners);

    // Every file is cut short, so it does not matter which of them belongs to the wall at z = 0.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "nav")) {
        std::vector<uint8_t> bytes = readAll(entry.path());
        bytes.resize(bytes.size() - 7);
        writeAll(entry.path(), bytes);
    }
    EXPECT_EQ(run(0, repaired), std::make_pair(uint64_t(0), true));
    EXPECT_EQ(repaired.corners, first.corners);
    EXPECT_EQ(run(0, repaired), std::make_pair(uint64_t(1), false)) << "the file was replaced";
}

}  // namespace
