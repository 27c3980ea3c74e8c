/*
 * Exercises a typed key-value store on SQLite, first in memory and then on files that the tests
 * also read and alter behind its back, as raw bytes or through separate connections. A typical
 * file test makes a store, closes it by leaving its scope, changes the file or its permissions,
 * opens it again and checks the warnings, the persistent flag and what is left on disk. Three
 * outcomes are told apart: the file is used, it is left alone and the session runs in memory, or
 * it is moved aside for a fresh one. Child processes stand in for a crash and for a user without
 * root's powers.
 */
#include "engine/store/KeyValueStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Gives an empty string when the file cannot be opened, so a missing file and an empty one look
// the same to the caller.
std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const fs::path& file, const std::string& bytes) {
    // The old content is dropped, and the stream's destructor flushes and closes the file before
    // the function returns, so the store opened next sees the new bytes.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::set<std::string> listFolder(const fs::path& folder) {
    // A directory is iterated in no particular order; a set makes two listings comparable.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// Runs SQL on a file with SQLite directly, as another program would.
void runSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // Copied before the message is freed on the next line; SQLite leaves the pointer null when
    // nothing failed.
    const std::string message = error != nullptr ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    // Checked last because a failing ASSERT returns at once, which would leave the connection
    // open.
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// Returns the first column of the first row as text. A failed open, bad SQL, no row and a NULL all
// give an empty string, which the transaction test relies on to mean that a key is absent. The
// read-only open keeps a missing file from being created.
std::string queryOne(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string result;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(statement, 0);
            result = text != nullptr ? reinterpret_cast<const char*>(text) : "";
        }
        sqlite3_finalize(statement);
    }
    // Closed on both paths: SQLite usually hands out a handle even when opening fails, and closing
    // a null one does nothing.
    sqlite3_close(db);
    return result;
}

std::uint32_t headerApplicationId(const fs::path& file) {
    const std::string bytes = readBytes(file);
    if (bytes.size() < 100) return 0;
    std::uint32_t id = 0;
    // SQLite's header keeps the application id at offset 68 as four bytes, highest first: 00 00 04
    // d2 gives 1234. The step through unsigned char stops a byte of 0x80 or more from being
    // sign-extended over the bits gathered so far.
    for (int i = 68; i < 72; ++i)
        id = (id << 8) | static_cast<unsigned char>(bytes[i]);
    return id;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines)
        text += line + "\n";
    return text;
}

// A closed store of ours in `file` holding level = 3 and name = "Gnome".
void makeStore(const fs::path& file) {
    std::vector<std::string> warnings;
    {
        // Scoped so that the store closes, and its journal is folded into the file, before the
        // checks below. Tests that edit the main file's bytes depend on the content being there
        // and not in a journal.
        auto store = KeyValueStore::open(file, &warnings);
        ASSERT_TRUE(store.setInt("level", 3));
        ASSERT_TRUE(store.setString("name", "Gnome"));
    }
    ASSERT_TRUE(warnings.empty()) << joined(warnings);
    ASSERT_FALSE(fs::exists(file.string() + "-wal")) << "closing checkpoints the journal";
}

TEST(KeyValueStore, RoundTripsEachTypeUnderAnyKey) {
    // The key with DELETE in it would empty the table if keys were pasted into the SQL text, and
    // the neighbour checked at the end would be gone. The length given for the key with a zero
    // byte (3 + 1 + 6 = 10) keeps what follows the zero, where a plain literal would stop.
    const std::string keys[] = {"level",
                                "",
                                "with spaces and 'quotes\"",
                                "'); DELETE FROM entries; --",
                                "Küche/schlüssel",
                                std::string("nul\0inside", 10),
                                std::string(5000, 'k')};
    const int ints[] = {0, 1, -1, INT_MAX, INT_MIN};
    const float floats[] = {0.0f,
                            -0.0f,
                            0.1f,
                            -123456.78f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    const std::string strings[] = {"", "Gnome", "äöü 漢字 🙂", std::string("a\0b", 3),
                                   std::string(100000, 'x')};

    auto store = KeyValueStore::openInMemory();
    ASSERT_TRUE(store.setInt("neighbour", 42));  // must survive every other key's writes
    for (const auto& key : keys) {
        SCOPED_TRACE("key of " + std::to_string(key.size()) + " bytes: " + key.substr(0, 40));
        for (const int value : ints) {
            ASSERT_TRUE(store.setInt(key, value)) << store.lastError();
            // The default of 7 is not among the values written, so a read that fell back to it
            // cannot pass.
            EXPECT_EQ(store.getInt(key, 7), value);
        }
        for (const float value : floats) {
            ASSERT_TRUE(store.setFloat(key, value)) << store.lastError();
            const float read = store.getFloat(key, 7.0f);
            EXPECT_EQ(read, value);
            // -0.0f == 0.0f holds, so the comparison above would miss a lost sign.
            EXPECT_EQ(std::signbit(read), std::signbit(value));
        }
        for (const auto& value : strings) {
            ASSERT_TRUE(store.setString(key, value)) << store.lastError();
            EXPECT_EQ(store.getString(key, "default"), value);
        }
        EXPECT_TRUE(store.hasKey(key));
    }
    EXPECT_EQ(store.getInt("neighbour"), 42);
    EXPECT_TRUE(store.lastError().empty()) << store.lastError();
}

// NaN is unequal even to itself, so it cannot join the round-trip list. SQLite also turns a NaN
// bound as a double into NULL, and that must not come back as the default or as a missing key.
TEST(KeyValueStore, NanStaysNan) {
    auto store = KeyValueStore::openInMemory();
    ASSERT_TRUE(store.setFloat("speed", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_TRUE(std::isnan(store.getFloat("speed", 1.0f)));
    EXPECT_TRUE(store.hasKey("speed"));
}

TEST(KeyValueStore, ReadingAsAnotherTypeGivesTheDefault) {
    struct Case {
        const char* name;
        std::function<void(KeyValueStore&)> set;
        bool isInt, isFloat, isString;
    };
    // The values are chosen to be easy to convert: SQLite would gladly read 12 as 12.0 or "12" as
    // 12. The store must go by the type that was set, so the int read as a float gives -5 and not
    // 12.
    const Case cases[] = {
        {"int", [](KeyValueStore& s) { s.setInt("k", 12); }, true, false, false},
        {"float", [](KeyValueStore& s) { s.setFloat("k", 12.0f); }, false, true, false},
        {"string", [](KeyValueStore& s) { s.setString("k", "12"); }, false, false, true},
        {"missing", [](KeyValueStore&) {}, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto store = KeyValueStore::openInMemory();
        c.set(store);
        EXPECT_EQ(store.getInt("k", -5), c.isInt ? 12 : -5);
        EXPECT_EQ(store.getFloat("k", -5.0f), c.isFloat ? 12.0f : -5.0f);
        EXPECT_EQ(store.getString("k", "none"), c.isString ? "12" : "none");
        EXPECT_EQ(store.hasKey("k"), c.isInt || c.isFloat || c.isString);
    }
}

TEST(KeyValueStore, SetReplacesAValueOfAnyType) {
    auto store = KeyValueStore::openInMemory();
    ASSERT_TRUE(store.setInt("k", 1));
    ASSERT_TRUE(store.setString("k", "one"));
    // A key has one value with one type. Once the string is set the int must be gone, not kept
    // beside it, so the read gives its default.
    EXPECT_EQ(store.getInt("k", -1), -1);
    EXPECT_EQ(store.getString("k"), "one");
    ASSERT_TRUE(store.setFloat("k", 1.5f));
    EXPECT_EQ(store.getString("k", "gone"), "gone");
    EXPECT_EQ(store.getFloat("k"), 1.5f);
    ASSERT_TRUE(store.setInt("k", 2));
    EXPECT_EQ(store.getInt("k"), 2);
}

TEST(KeyValueStore, KeysMatchExactly) {
    auto store = KeyValueStore::openInMemory();
    ASSERT_TRUE(store.setInt("a", 1));
    // A looser comparison would take these for "a": one that ignores case, one that trims blanks,
    // or LIKE with its wildcards. The delete in the loop makes such a match visible afterwards,
    // since "a" itself would be lost.
    for (const char* other : {"A", "a ", " a", "%", "_", "a%"}) {
        SCOPED_TRACE(other);
        EXPECT_FALSE(store.hasKey(other));
        EXPECT_EQ(store.getInt(other, -1), -1);
        EXPECT_TRUE(store.deleteKey(other));
    }
    EXPECT_EQ(store.getInt("a"), 1);
}

TEST(KeyValueStore, DeletesOneKeyOrAll) {
    auto store = KeyValueStore::openInMemory();
    ASSERT_TRUE(store.setInt("a", 1));
    ASSERT_TRUE(store.setFloat("b", 2.0f));
    ASSERT_TRUE(store.setString("c", "3"));

    EXPECT_TRUE(store.deleteKey("b"));
    EXPECT_FALSE(store.hasKey("b"));
    EXPECT_EQ(store.getFloat("b", -1.0f), -1.0f);
    EXPECT_TRUE(store.hasKey("a"));
    EXPECT_TRUE(store.hasKey("c"));
    EXPECT_TRUE(store.deleteKey("b")) << "deleting a missing key is not an error";

    EXPECT_TRUE(store.deleteAll());
    EXPECT_FALSE(store.hasKey("a"));
    EXPECT_FALSE(store.hasKey("c"));
    ASSERT_TRUE(store.setInt("a", 5)) << "the store stays usable";
    EXPECT_EQ(store.getInt("a"), 5);
}

TEST(KeyValueStore, InMemoryStoresAreSeparateAndNotPersistent) {
    auto first = KeyValueStore::openInMemory();
    auto second = KeyValueStore::openInMemory();
    ASSERT_TRUE(first.setInt("k", 1));
    EXPECT_FALSE(second.hasKey("k"));
    EXPECT_FALSE(first.persistent());
    // An empty path is what a store without a file reports.
    EXPECT_TRUE(first.file().empty());
}

TEST(KeyValueStore, MovedFromStoreIsClosed) {
    auto source = KeyValueStore::openInMemory();
    ASSERT_TRUE(source.setInt("k", 1));
    KeyValueStore moved(std::move(source));
    EXPECT_EQ(moved.getInt("k"), 1);

    EXPECT_EQ(source.getInt("k", -1), -1);  // NOLINT(bugprone-use-after-move): the point here
    EXPECT_FALSE(source.hasKey("k"));
    // On a closed store reads fall back to their defaults, while changes return false and leave a
    // message in lastError.
    EXPECT_FALSE(source.setInt("k", 2));
    EXPECT_FALSE(source.setString("k", "x"));
    EXPECT_FALSE(source.deleteAll());
    EXPECT_FALSE(source.lastError().empty());

    auto other = KeyValueStore::openInMemory();
    ASSERT_TRUE(other.setInt("k", 9));
    // Assigning over a store that is already open has to let go of its database and take over the
    // other's: 9 must be found, not the 1 from before.
    moved = std::move(other);
    EXPECT_EQ(moved.getInt("k"), 9);
    ASSERT_TRUE(moved.setInt("k", 10));
    EXPECT_EQ(moved.getInt("k"), 10);
}

TEST(KeyValueStore, CreatesAMissingFileAndFolderMarkedAsOurs) {
    TempDir dir;
    const fs::path file = dir / "deep" / "er" / "progress.db";
    std::vector<std::string> warnings;
    {
        auto store = KeyValueStore::open(file, &warnings);
        EXPECT_TRUE(store.persistent());
        EXPECT_EQ(store.file(), file);
        ASSERT_TRUE(store.setInt("level", 4));
        ASSERT_TRUE(store.setFloat("volume", 0.25f));
        ASSERT_TRUE(store.setString("name", "Gnome"));
    }
    EXPECT_TRUE(warnings.empty()) << joined(warnings);
    // The store is closed by now, and the last connection to a write-ahead database removes the
    // -wal and -shm files on closing, so a leftover here would be a draft or an unfinished close.
    EXPECT_EQ(listFolder(file.parent_path()), std::set<std::string>{"progress.db"})
        << "no drafts or journals are left behind";
    EXPECT_EQ(headerApplicationId(file), static_cast<std::uint32_t>(KeyValueStore::kApplicationId));
    // SQLite records write-ahead mode in the file itself, so a new connection reports it without
    // having asked for it.
    EXPECT_EQ(queryOne(file, "PRAGMA journal_mode"), "wal");
    EXPECT_EQ(queryOne(file, "PRAGMA user_version"), std::to_string(KeyValueStore::kSchemaVersion));

    auto reopened = KeyValueStore::open(file, &warnings);
    EXPECT_TRUE(warnings.empty()) << joined(warnings);
    EXPECT_EQ(reopened.getInt("level"), 4);
    EXPECT_EQ(reopened.getFloat("volume"), 0.25f);
    EXPECT_EQ(reopened.getString("name"), "Gnome");
}

TEST(KeyValueStore, EachChangeIsCommittedWhenItReturns) {
    TempDir dir;
    const fs::path file = dir / "progress.db";
    auto store = KeyValueStore::open(file, nullptr);
    // No warnings list is passed, so this is the sign that the file is really in use; with a store
    // in memory the queries below would test nothing.
    ASSERT_TRUE(store.persistent());

    // Another connection sees each change while the store is still open: nothing waits in an
    // open transaction.
    ASSERT_TRUE(store.setInt("level", 2));
    EXPECT_EQ(queryOne(file, "SELECT value FROM entries WHERE key = 'level'"), "2");
    ASSERT_TRUE(store.setString("name", "Gnome"));
    EXPECT_EQ(queryOne(file, "SELECT value FROM entries WHERE key = 'name'"), "Gnome");
    ASSERT_TRUE(store.deleteKey("level"));
    EXPECT_EQ(queryOne(file, "SELECT count(*) FROM entries"), "1");
    ASSERT_TRUE(store.deleteAll());
    EXPECT_EQ(queryOne(file, "SELECT count(*) FROM entries"), "0");

    // A second store on the same file shares it both ways.
    auto second = KeyValueStore::open(file, nullptr);
    // The write goes through the second store and the read through the first, so a value cached at
    // opening would not do.
    ASSERT_TRUE(second.setInt("coins", 7));
    EXPECT_EQ(store.getInt("coins"), 7);
}

// Runs `sql` on its own connection to `file`; true when it succeeded.
bool executeOn(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    // The SQL runs only if the open succeeded, and the handle is closed either way. The result is
    // returned, not asserted, so that the caller can stop its own test.
    bool ok = sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
              sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// A transaction's writes land together when it commits, and not at all when the scope is left
// without commit or one of its writes fails; a scope inside another joins it.
TEST(KeyValueStore, TransactionsLandWholeOrNotAtAll) {
    enum class End { commit, leave, failedWrite, innerCommitOuterLeaves, nestedCommit };
    struct Case {
        const char* name;
        End end;
        bool lands;
    };
    const Case cases[] = {
        {"committed", End::commit, true},
        {"scope left without commit", End::leave, false},
        {"one write failed", End::failedWrite, false},
        {"inner committed, outer left", End::innerCommitOuterLeaves, false},
        {"inner and outer committed", End::nestedCommit, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = dir / "progress.db";
        auto store = KeyValueStore::open(file, nullptr);
        ASSERT_TRUE(store.persistent());
        ASSERT_TRUE(store.setInt("Level", 1));
        // A write the file itself refuses, as a full disk or a damaged page would.
        ASSERT_TRUE(executeOn(file,
                              "CREATE TRIGGER refuse BEFORE INSERT ON entries WHEN NEW.key = 'bad' "
                              "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        // Stays false in the cases that leave the scope without calling commit, so one comparison
        // with `lands` serves the whole table.
        bool committed = false;
        {
            KeyValueStore::Transaction outer(store);
            EXPECT_TRUE(store.setInt("Level", 4));
            EXPECT_TRUE(store.setInt("LevelLocked", 4));
            // Write-ahead mode lets another connection read while a write transaction is open. It
            // sees the last committed state, which is the single row Level = 1.
            EXPECT_EQ(queryOne(file, "SELECT count(*) FROM entries"), "1")
                << "another connection sees nothing before the commit";
            if (c.end == End::failedWrite) {
                // The trigger's ABORT undoes this one statement and leaves SQLite's transaction
                // open. The store must therefore remember the failure itself, or the commit below
                // would land the two writes that went well.
                EXPECT_FALSE(store.setInt("bad", 1));
            }
            if (c.end == End::innerCommitOuterLeaves || c.end == End::nestedCommit) {
                KeyValueStore::Transaction inner(store);
                EXPECT_TRUE(store.setString("name", "Gnome"));
                // True here means that the inner scope has no failure to report. Whether "name"
                // lands is decided by the outer scope: it is lost when that one leaves without a
                // commit.
                EXPECT_TRUE(inner.commit());
                EXPECT_EQ(queryOne(file, "SELECT count(*) FROM entries"), "1")
                    << "an inner scope does not commit by itself";
            }
            if (c.end != End::leave && c.end != End::innerCommitOuterLeaves)
                committed = outer.commit();
        }
        EXPECT_EQ(committed, c.lands);
        // An undone transaction must restore the old Level of 1, not remove the key, while
        // LevelLocked did not exist before and must be missing again.
        EXPECT_EQ(store.getInt("Level"), c.lands ? 4 : 1);
        EXPECT_EQ(store.getInt("LevelLocked", -1), c.lands ? 4 : -1);
        // Asked of the file as well, since the store's own connection would also see changes that
        // are not yet committed.
        EXPECT_EQ(queryOne(file, "SELECT value FROM entries WHERE key = 'LevelLocked'"),
                  c.lands ? "4" : "");
        // The store is out of the transaction again: the next write commits on its own.
        ASSERT_TRUE(store.setInt("after", 2));
        EXPECT_EQ(queryOne(file, "SELECT value FROM entries WHERE key = 'after'"), "2");
    }
}

TEST(KeyValueStore, ATransactionOnAClosedStoreCommitsNothing) {
    auto store = KeyValueStore::openInMemory();
    auto moved = std::move(store);
    // The store was moved from and has no database. The transaction must cope with that, and its
    // commit must not claim success or reach the store that took over the connection.
    KeyValueStore::Transaction t(store);
    EXPECT_FALSE(store.setInt("Level", 3));
    EXPECT_FALSE(t.commit());
    EXPECT_EQ(moved.getInt("Level", -1), -1);
}

TEST(KeyValueStore, LeavesFilesThatAreNotOursUntouched) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* problem;
    };
    // The fixed seed makes the noise the same in every run.
    std::mt19937 random(7);
    std::string noise(8192, '\0');
    for (auto& byte : noise)
        byte = static_cast<char>(random());
    const Case cases[] = {
        {"text", [](const fs::path& f) { writeBytes(f, "level=3\n"); }, "not a SQLite database"},
        {"noise", [&](const fs::path& f) { writeBytes(f, noise); }, "not a SQLite database"},
        {"short header",
         [](const fs::path& f) { writeBytes(f, std::string("SQLite format 3\0", 16)); },
         "not a SQLite database"},
        {"empty", [](const fs::path& f) { writeBytes(f, ""); }, "empty file"},
        {"unmarked SQLite",
         [](const fs::path& f) { runSql(f, "CREATE TABLE entries(key, type, value);"); },
         "another program"},
        {"SQLite of another program",
         [](const fs::path& f) {
             // 1234 is 0x4d2, which the expected warning shows padded to eight digits.
             runSql(f,
                    "PRAGMA application_id = 1234; PRAGMA journal_mode = WAL;"
                    "CREATE TABLE notes(body)");
         },
         "another program (application id 0x000004d2)"},
        {"ours from a newer game",
         [](const fs::path& f) {
             // The file carries our mark, but its layout version is one this code does not know.
             // It counts as a newer game's progress and not as damage, so it must stay where it
             // is.
             makeStore(f);
             runSql(f, "PRAGMA user_version = 9");
         },
         "newer version"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = dir / "progress.db";
        c.make(file);
        // Content and folder listing are both taken before the open: the first would show a
        // rewritten header, the second a stray journal, draft or moved copy.
        const std::string before = readBytes(file);
        const auto folderBefore = listFolder(dir.path());

        // The second round shows that the first left nothing behind that changes the verdict or
        // the warning.
        for (int attempt = 0; attempt < 2; ++attempt) {
            std::vector<std::string> warnings;
            auto store = KeyValueStore::open(file, &warnings);
            ASSERT_EQ(warnings.size(), 1u) << joined(warnings);
            EXPECT_NE(warnings[0].find(file.string()), std::string::npos) << warnings[0];
            EXPECT_NE(warnings[0].find(c.problem), std::string::npos) << warnings[0];
            EXPECT_NE(warnings[0].find("untouched"), std::string::npos) << warnings[0];
            EXPECT_NE(warnings[0].find("in memory"), std::string::npos) << warnings[0];
            EXPECT_FALSE(store.persistent());
            ASSERT_TRUE(store.setInt("level", 5)) << "the session still has a store";
            EXPECT_EQ(store.getInt("level"), 5);
        }
        EXPECT_EQ(readBytes(file), before);
        EXPECT_EQ(listFolder(dir.path()), folderBefore);
    }
}

TEST(KeyValueStore, MovesADamagedStoreOfOursAsideAndStartsFresh) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> damage;
    };
    const Case cases[] = {
        {"garbage over the table's page",
         [](const fs::path& f) {
             std::string bytes = readBytes(f);
             ASSERT_GE(bytes.size(), 2u * 4096u);
             // The first 4096 bytes, with the header and the schema, stay intact, so the file
             // still looks like ours. Only bytes 4096 to 8191, the second page, are ruined, which
             // reading the header alone would not reveal.
             std::fill(bytes.begin() + 4096, bytes.begin() + 2 * 4096, '\xa5');
             writeBytes(f, bytes);
         }},
        {"truncated to its first page", [](const fs::path& f) { fs::resize_file(f, 4096); }},
        {"impossible page size in the header",
         [](const fs::path& f) {
             std::string bytes = readBytes(f);
             // SQLite keeps the page size at offset 16, high byte first. These two bytes make it
             // 3, which is neither a power of two nor at least 512, so SQLite will not open the
             // file as a database.
             bytes[16] = '\x00';
             bytes[17] = '\x03';
             writeBytes(f, bytes);
         }},
        {"table missing", [](const fs::path& f) { runSql(f, "DROP TABLE entries"); }},
        {"table without its key",
         [](const fs::path& f) {
             // The table and its columns have the right names, but nothing makes `key` unique any
             // more, so a check by name alone would accept it.
             runSql(f, "DROP TABLE entries; CREATE TABLE entries(key, type, value)");
         }},
        {"layout version lost", [](const fs::path& f) { runSql(f, "PRAGMA user_version = 0"); }},
        // Opening such a file in the write-ahead mode would rewrite its header first.
        {"garbage over the table's page of a file in rollback mode",
         [](const fs::path& f) {
             std::string bytes = readBytes(f);
             ASSERT_GE(bytes.size(), 2u * 4096u);
             // Bytes 18 and 19 are the header's write and read versions: 2 stands for write-ahead
             // mode, 1 for a rollback journal.
             bytes[18] = '\x01';
             bytes[19] = '\x01';
             std::fill(bytes.begin() + 4096, bytes.begin() + 2 * 4096, '\xa5');
             writeBytes(f, bytes);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = dir / "progress.db";
        const fs::path aside = dir / "progress.db.corrupt";
        makeStore(file);
        c.damage(file);
        // Taken between the damage and the open, so the copy set aside can be compared byte for
        // byte: a repair or a checkpoint on the way would show.
        const std::string damaged = readBytes(file);

        std::vector<std::string> warnings;
        {
            auto store = KeyValueStore::open(file, &warnings);
            ASSERT_EQ(warnings.size(), 1u) << joined(warnings);
            EXPECT_NE(warnings[0].find(file.string()), std::string::npos) << warnings[0];
            EXPECT_NE(warnings[0].find("damaged"), std::string::npos) << warnings[0];
            EXPECT_NE(warnings[0].find(aside.string()), std::string::npos) << warnings[0];
            EXPECT_TRUE(store.persistent());
            EXPECT_FALSE(store.hasKey("level")) << "a fresh store";
            ASSERT_TRUE(store.setInt("level", 1));
        }
        EXPECT_EQ(readBytes(aside), damaged) << "the damaged file is kept as it was";
        EXPECT_FALSE(fs::exists(aside.string() + "-wal")) << "an empty journal is not kept";

        warnings.clear();
        {
            // The damage is reported once; the fresh file is a complete store and opens without a
            // warning. This scope also closes it before the bytes are damaged again below.
            auto reopened = KeyValueStore::open(file, &warnings);
            EXPECT_TRUE(warnings.empty()) << joined(warnings);
            EXPECT_EQ(reopened.getInt("level"), 1);
        }

        // A second damaged store is kept beside the first, which stays as it was.
        c.damage(file);
        const std::string damagedAgain = readBytes(file);
        warnings.clear();
        auto fresh = KeyValueStore::open(file, &warnings);
        ASSERT_EQ(warnings.size(), 1u) << joined(warnings);
        // The plain .corrupt name is taken by the first copy, so the next one gets .1 and the
        // older copy is not overwritten.
        EXPECT_NE(warnings[0].find(aside.string() + ".1"), std::string::npos) << warnings[0];
        EXPECT_EQ(readBytes(aside), damaged);
        EXPECT_EQ(readBytes(aside.string() + ".1"), damagedAgain);
        EXPECT_FALSE(fs::exists(aside.string() + ".1-wal"));
    }
}

// What a store opened by a process without root's powers saw.
struct Report {
    std::vector<std::string> warnings;
    bool persistent = false;
    // Also the default the child reads with, so -1 stands for a missing key as well as for a
    // report that never came.
    int level = -1;
    bool setWorked = false;
};

// Opens `file` in a child process that drops root (CI and this machine run as root, and root
// ignores file permissions), then reads "level" and tries a write.
Report openUnprivileged(const fs::path& file) {
    int channel[2];
    if (::pipe(channel) != 0) return {};
    // Root given up with setuid cannot be regained, so it happens in a child and the test keeps
    // its rights for cleaning up. The findings come back through the pipe as text: three fixed
    // lines, then one line per warning.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        // The group goes first, because a process that has given up root may no longer change it.
        // If either call fails the child exits with 2, as going on as root would ignore the
        // permissions under test.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
        std::vector<std::string> warnings;
        auto store = KeyValueStore::open(file, &warnings);
        std::ostringstream out;
        out << store.persistent() << '\n' << store.getInt("level", -1) << '\n';
        // The value is read back, so a set that reports success without keeping anything does not
        // count as working.
        const bool set = store.setInt("level", 8) && store.getInt("level") == 8;
        out << set << '\n';
        for (const auto& warning : warnings)
            out << warning << '\n';
        const std::string text = out.str();
        const ssize_t written = ::write(channel[1], text.data(), text.size());
        ::_exit(written == static_cast<ssize_t>(text.size()) ? 0 : 3);
    }
    ::close(channel[1]);
    std::string text;
    char buffer[4096];
    // Read returns 0 only when no write end is left open, which is why the parent closed its own
    // above. Draining the pipe before waitpid also means that a child blocked on a full pipe can
    // still finish.
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, n);
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;

    Report report;
    std::istringstream in(text);
    std::string line;
    // The lines come in the order the child wrote them, with a bool as 1 or 0. If the child ended
    // early the missing lines leave the fields at their defaults.
    if (std::getline(in, line)) report.persistent = line == "1";
    if (std::getline(in, line)) report.level = std::stoi(line);
    if (std::getline(in, line)) report.setWorked = line == "1";
    while (std::getline(in, line))
        report.warnings.push_back(line);
    return report;
}

TEST(KeyValueStore, FilesItCannotReadOrWriteGiveAWarningAndAStoreInMemory) {
    struct Case {
        const char* name;
        std::function<fs::path(const TempDir&)> make;  // returns the store's path
        const char* problem;
        int level;  // what the session sees under "level"
    };
    const Case cases[] = {
        {"unreadable file",
         [](const TempDir& d) {
             makeStore(d / "progress.db");
             fs::permissions(d / "progress.db", fs::perms::none);
             return d / "progress.db";
         },
         "cannot be read (Permission denied)", -1},
        {"read-only file",
         [](const TempDir& d) {
             makeStore(d / "progress.db");
             // Readable for others too: when the test runs as root, the child is neither the owner
             // nor in the group, and it must still be able to load the progress.
             fs::permissions(d / "progress.db", fs::perms::owner_read | fs::perms::group_read |
                                                    fs::perms::others_read);
             return d / "progress.db";
         },
         "is read-only; its progress is loaded", 3},
        {"read-only file in a read-only folder",
         [](const TempDir& d) {
             fs::create_directory(d / "locked");
             makeStore(d / "locked" / "progress.db");
             const auto readable =
                 fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
             fs::permissions(d / "locked" / "progress.db", readable);
             // The folder keeps its execute bits, since without them the file inside could not be
             // reached at all. Without write permission no journal can be created next to the
             // store. This comes last because makeStore has to write into the folder.
             fs::permissions(d / "locked", readable | fs::perms::owner_exec |
                                               fs::perms::group_exec | fs::perms::others_exec);
             return d / "locked" / "progress.db";
         },
         "is read-only; its progress is loaded", 3},
        {"folder is read-only",
         [](const TempDir& d) {
             fs::create_directory(d / "locked");
             fs::permissions(d / "locked", fs::perms::owner_read | fs::perms::owner_exec |
                                               fs::perms::others_read | fs::perms::others_exec);
             return d / "locked" / "progress.db";
         },
         "cannot be created (Permission denied)", -1},
        {"folder cannot be made",
         [](const TempDir& d) {
             fs::create_directory(d / "locked");
             fs::permissions(d / "locked", fs::perms::owner_read | fs::perms::owner_exec |
                                               fs::perms::others_read | fs::perms::others_exec);
             // The folder "tiptoe" does not exist and cannot be made inside "locked", so this
             // fails one step earlier than the case above, at the folder and not at the file.
             return d / "locked" / "tiptoe" / "progress.db";
         },
         "cannot create its folder", -1},
        {"a folder in its place",
         [](const TempDir& d) {
             fs::create_directory(d / "progress.db");
             return d / "progress.db";
         },
         "is not a regular file", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        fs::permissions(dir.path(), fs::perms::all);  // reachable for the unprivileged child
        const fs::path file = c.make(dir);
        const bool existed = fs::exists(file);
        // Only a regular file has bytes to compare; for a folder or a missing file this stays
        // empty and the comparison below is skipped.
        const std::string before = fs::is_regular_file(file) ? readBytes(file) : "";

        const Report report = openUnprivileged(file);
        ASSERT_EQ(report.warnings.size(), 1u) << joined(report.warnings);
        EXPECT_NE(report.warnings[0].find(file.string()), std::string::npos) << report.warnings[0];
        EXPECT_NE(report.warnings[0].find(c.problem), std::string::npos) << report.warnings[0];
        EXPECT_NE(report.warnings[0].find("in memory"), std::string::npos) << report.warnings[0];
        EXPECT_FALSE(report.persistent);
        // 3 where the file could be read and its content was carried into the store in memory, -1
        // where there was nothing to load.
        EXPECT_EQ(report.level, c.level);
        EXPECT_TRUE(report.setWorked);

        EXPECT_EQ(fs::exists(file), existed);
        if (existed && fs::is_regular_file(file)) {
            EXPECT_EQ(readBytes(file), before);
        }
        // Missing permissions are no sign of damage, so the file must not be moved aside.
        EXPECT_FALSE(fs::exists(file.string() + ".corrupt"));
    }
}

TEST(KeyValueStore, RemovesDraftsLeftByADeadProcess) {
    TempDir dir;
    const fs::path file = dir / "progress.db";
    // A pid that cannot be running: beyond the kernel's pid range.
    const fs::path stale = dir / "progress.db.creating-999999999";
    const fs::path staleJournal = dir / "progress.db.creating-999999999-journal";
    writeBytes(stale, "half made");
    writeBytes(staleJournal, "half made");
    // What follows ".creating-" is not a process number, so this is nobody's draft and must
    // survive the clean-up that takes the two files above.
    const fs::path unrelated = dir / "progress.db.creating-notes";
    writeBytes(unrelated, "someone else's");

    std::vector<std::string> warnings;
    auto store = KeyValueStore::open(file, &warnings);
    EXPECT_TRUE(warnings.empty()) << joined(warnings);
    EXPECT_TRUE(store.persistent());
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_FALSE(fs::exists(staleJournal));
    EXPECT_EQ(readBytes(unrelated), "someone else's");
}

// Leaves `file` with a journal of committed changes beside it, as a crash would.
void leaveJournal(const fs::path& file) {
    // The callers have no store open at this point: a SQLite connection must not be carried across
    // a fork.
    const pid_t child = ::fork();
    if (child == 0) {
        auto writer = KeyValueStore::open(file, nullptr);
        for (int i = 0; i < 20; ++i)
            writer.setInt("k" + std::to_string(i), i);
        ::_exit(0);  // no close, so no checkpoint
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    // A write-ahead file begins with a 32-byte header, so anything longer holds changes as well.
    ASSERT_GT(fs::file_size(file.string() + "-wal"), 32u);
}

TEST(KeyValueStore, KeepsABoundedNumberOfDamagedCopies) {
    TempDir dir;
    const fs::path file = dir / "progress.db";
    const std::string aside = file.string() + ".corrupt";
    writeBytes(aside, "first");
    // With the plain name and .1 to .9 all taken there is no free place for another copy. The new
    // one must replace .9 and leave the rest, above all the first, as they are.
    for (int n = 1; n <= 9; ++n)
        writeBytes(aside + "." + std::to_string(n), "older");
    makeStore(file);
    // Layout version 0 makes the store count as damaged although its tables are intact.
    runSql(file, "PRAGMA user_version = 0");
    const std::string damaged = readBytes(file);

    std::vector<std::string> warnings;
    auto store = KeyValueStore::open(file, &warnings);
    EXPECT_TRUE(store.persistent()) << joined(warnings);
    EXPECT_EQ(readBytes(aside), "first");
    EXPECT_EQ(readBytes(aside + ".8"), "older");
    EXPECT_EQ(readBytes(aside + ".9"), damaged) << "the newest takes the last place";
    EXPECT_FALSE(fs::exists(aside + ".10"));
}

TEST(KeyValueStore, MovesADamagedStoreAsideWithItsJournalAsFound) {
    TempDir dir;
    const fs::path file = dir / "progress.db";
    makeStore(file);
    leaveJournal(file);
    // Zero the layout version in the header (SQLite itself would checkpoint the journal). The
    // journal holds only the table's pages, so the header counts.
    std::string bytes = readBytes(file);
    // Bytes 60 to 63 of the header hold SQLite's user version, in which the store keeps its layout
    // version.
    std::fill(bytes.begin() + 60, bytes.begin() + 64, '\0');
    writeBytes(file, bytes);
    const std::string journal = readBytes(dir / "progress.db-wal");
    const std::string damaged = readBytes(file);

    std::vector<std::string> warnings;
    auto store = KeyValueStore::open(file, &warnings);
    ASSERT_EQ(warnings.size(), 1u) << joined(warnings);
    EXPECT_NE(warnings[0].find("unknown layout 0"), std::string::npos) << warnings[0];
    EXPECT_EQ(readBytes(dir / "progress.db.corrupt"), damaged) << "not checkpointed on the way";
    // The journal holds committed changes that the main file lacks, so it has to move along.
    // SQLite looks for the database's name plus "-wal", and under this name the two still belong
    // together.
    EXPECT_EQ(readBytes(dir / "progress.db.corrupt-wal"), journal);
    EXPECT_TRUE(store.persistent());
    // k5 was only in the old journal and level in the old main file, so the two checks show that
    // neither found its way into the fresh store.
    EXPECT_FALSE(store.hasKey("k5"));
    EXPECT_FALSE(store.hasKey("level"));
}

TEST(KeyValueStore, JournalsOfAVanishedFileAreNotAppliedToTheNewOne) {
    TempDir dir;
    const fs::path file = dir / "progress.db";
    const fs::path wal = dir / "progress.db-wal";
    makeStore(file);
    leaveJournal(file);
    fs::remove(file);
    // This is the index to the journal, which SQLite can rebuild. Without it the -wal is left
    // alone, as if someone had deleted just the database.
    fs::remove(dir / "progress.db-shm");
    ASSERT_TRUE(fs::exists(wal));

    std::vector<std::string> warnings;
    auto fresh = KeyValueStore::open(file, &warnings);
    EXPECT_TRUE(warnings.empty()) << joined(warnings);
    EXPECT_TRUE(fresh.persistent());
    EXPECT_FALSE(fresh.hasKey("level"));
    // k5 is among the committed changes in the leftover journal; finding it would mean that old
    // pages had been replayed into the new database.
    EXPECT_FALSE(fresh.hasKey("k5"));
}

}  // namespace
}  // namespace engine
