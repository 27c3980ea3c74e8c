#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// The game's persistent key-value store (progress, settings), kept in one SQLite file.
///
/// Every set, delete and delete-all is its own transaction: when it returns true the change is
/// committed to disk (WAL journal, synchronous=FULL), so a crash or power loss afterwards cannot
/// lose it. Writes that belong together go in one Transaction: all of them land, or none. Each
/// write waits for the disk, so write on events (a level won), not every frame. Values carry their
/// type; reading a key as another type gives the default.
///
/// Not thread-safe: one thread at a time uses a given store. Several stores (also in several
/// processes) may share a file. Move-only; a moved-from store answers defaults and refuses writes.
class KeyValueStore {
public:
    /// Our mark in the SQLite header (PRAGMA application_id): "TipT". Files without it are not
    /// ours and are never written, moved or deleted.
    static constexpr std::int32_t kApplicationId = 0x54697054;
    /// Layout version of the file (PRAGMA user_version).
    static constexpr std::int32_t kSchemaVersion = 1;

    /// Opens the store in `file`, creating it (and its folder) when missing. Never throws and
    /// always returns a usable store. Problems are appended to `warnings` (may be null) as text
    /// naming the file, for the caller to log:
    /// - a file that is not ours (not SQLite, or SQLite without our mark), one written by a newer
    ///   game, or one that cannot be read or created is left untouched and the session's store
    ///   lives in memory (a read-only file of ours is copied into memory first);
    /// - a damaged file of ours is moved aside to `<file>.corrupt` (a later one to `.corrupt.1`,
    ///   up to `.corrupt.9`, which the newest reuses) and a fresh one created.
    /// `vfs` names the SQLite file layer the session's connection goes through (tests use one
    /// that simulates power loss); null for the system's own. Creating the file and copying a
    /// read-only one always use the system's.
    static KeyValueStore open(const std::filesystem::path& file, std::vector<std::string>* warnings,
                              const char* vfs = nullptr);

    /// A store that lives in memory only (":memory:"), set up exactly as a file store is.
    static KeyValueStore openInMemory();

    /// Groups the writes made while it is open into one transaction that lands whole or not at
    /// all, whatever kills the process in between. commit() makes them durable; leaving the
    /// scope without it, or any write in it failing, undoes them all. A scope opened inside
    /// another joins it: only the outermost commits. The store must not be moved while one is
    /// open.
    class Transaction {
    public:
        explicit Transaction(KeyValueStore& store);
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        ~Transaction();
        /// True once every write in it is committed (for a joined scope: none has failed so
        /// far). Only the first call counts.
        bool commit();

    private:
        KeyValueStore* store_;
        bool began_ = false;
    };

    KeyValueStore(KeyValueStore&&) noexcept;
    KeyValueStore& operator=(KeyValueStore&&) noexcept;
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;
    ~KeyValueStore();

    /// The integer stored under `key`, or `defaultValue` when missing or not an integer.
    int getInt(std::string_view key, int defaultValue = 0) const;
    /// Stores an integer (replacing any value of any type); true once committed (within a
    /// Transaction: once written, to be committed with it).
    bool setInt(std::string_view key, int value);

    /// The float stored under `key`, or `defaultValue` when missing or not a float.
    float getFloat(std::string_view key, float defaultValue = 0.0f) const;
    /// Stores a float (NaN and infinities included); true once committed.
    bool setFloat(std::string_view key, float value);

    /// The string stored under `key`, or `defaultValue` when missing or not a string.
    std::string getString(std::string_view key, std::string_view defaultValue = {}) const;
    /// Stores a string (any bytes); true once committed.
    bool setString(std::string_view key, std::string_view value);

    /// Whether `key` holds a value of any type.
    bool hasKey(std::string_view key) const;
    /// Removes `key` if present; true once committed (also when there was nothing to remove).
    bool deleteKey(std::string_view key);
    /// Removes every key; true once committed.
    bool deleteAll();

    /// True when changes go to a file, false for an in-memory store (including the fallback
    /// `open` uses when the file cannot be used).
    bool persistent() const { return !file_.empty(); }
    /// The file changes go to; empty for an in-memory store.
    const std::filesystem::path& file() const { return file_; }
    /// SQLite's message for the last failed operation, empty if none failed yet.
    const std::string& lastError() const { return lastError_; }

private:
    struct DatabaseCloser {
        void operator()(sqlite3* db) const noexcept;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const noexcept;
    };
    using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    /// How a file that could not be used is handled.
    enum class Verdict {
        usable,
        readOnly,   // ours but write-protected: copied into memory for the session
        damaged,    // ours but broken: moved aside, replaced by a fresh store
        untouched,  // not ours, newer, or unreachable: left alone, memory for the session
    };

    KeyValueStore() = default;

    /// Sets up the layout of `db` first when `initialize`, checks it and prepares the
    /// statements, then takes `db` over. On failure `db` stays with the caller, the store stays
    /// closed and `problem` says why.
    Verdict adopt(Database& db, bool initialize, std::string& problem);
    /// Opens an existing file that carries our mark into this store, through `vfs` (null: the
    /// default).
    Verdict adoptFile(const std::filesystem::path& file, std::string& problem, const char* vfs);

    /// Copies a write-protected file of ours into memory.
    Verdict adoptCopy(const std::filesystem::path& file, std::string& problem);

    /// Finds `key` with the select statement; true when its row holds a value of `type`. The
    /// caller reads the value columns and resets the statement.
    bool lookUp(std::string_view key, int type) const;
    bool write(sqlite3_stmt* statement);
    bool refuse();
    /// Marks an open transaction failed when `ok` is false; returns `ok`.
    bool noteWrite(bool ok);
    bool setIntNow(std::string_view key, int value);
    bool setFloatNow(std::string_view key, float value);
    bool setStringNow(std::string_view key, std::string_view value);
    bool deleteKeyNow(std::string_view key);
    bool deleteAllNow();

    // Declared first so it is closed after the statements are finalized.
    Database db_;
    Statement select_;
    Statement upsert_;
    Statement exists_;
    Statement remove_;
    Statement clear_;
    Statement begin_;
    Statement commit_;
    Statement rollback_;
    std::filesystem::path file_;
    mutable std::string lastError_;
    int transactionDepth_ = 0;
    bool transactionFailed_ = false;
};

}  // namespace engine
