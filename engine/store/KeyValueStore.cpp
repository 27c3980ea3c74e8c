#include "engine/store/KeyValueStore.h"

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>
#include <utility>

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr int kTypeInt = 1;
constexpr int kTypeFloat = 2;
constexpr int kTypeString = 3;

// Another instance of the game may hold a lock for a moment (a checkpoint, its own write).
constexpr int kBusyTimeoutMs = 2000;

static_assert(KeyValueStore::kApplicationId == 1416196180 && KeyValueStore::kSchemaVersion == 1,
              "keep the literals in kInitializeSql in step");
// One transaction: a file either has the whole layout and our mark, or none of it.
constexpr char kInitializeSql[] =
    "BEGIN IMMEDIATE;"
    "PRAGMA application_id = 1416196180;"
    "PRAGMA user_version = 1;"
    "CREATE TABLE entries("
    "key TEXT PRIMARY KEY NOT NULL, "
    "type INTEGER NOT NULL CHECK (type IN (1, 2, 3)), "
    "value) WITHOUT ROWID;"
    "COMMIT;";

constexpr char kSelectSql[] = "SELECT type, value FROM entries WHERE key = ?1";
constexpr char kUpsertSql[] =
    "INSERT INTO entries(key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr char kExistsSql[] = "SELECT 1 FROM entries WHERE key = ?1";
constexpr char kRemoveSql[] = "DELETE FROM entries WHERE key = ?1";
constexpr char kClearSql[] = "DELETE FROM entries";
// IMMEDIATE takes the write lock at once, so no other connection can slip in between the
// writes and the commit cannot fail for a lock another writer took first.
constexpr char kBeginSql[] = "BEGIN IMMEDIATE";
constexpr char kCommitSql[] = "COMMIT";
constexpr char kRollbackSql[] = "ROLLBACK";

// What the first bytes of a file say about it.
enum class FileKind { missing, ours, foreign, unreadable };

std::string errnoText(int error) {
    return std::generic_category().message(error);
}

// SQLite's message, with the system's reason when a file operation failed ("unable to open
// database file" alone does not tell a player what is wrong).
std::string sqliteText(sqlite3* db, int rc) {
    if (db == nullptr) return sqlite3_errstr(rc);
    std::string text = sqlite3_errmsg(db);
    const int primary = rc & 0xff;
    const bool fileTrouble = primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR ||
                             primary == SQLITE_READONLY || primary == SQLITE_FULL ||
                             primary == SQLITE_PERM;
    const int error = sqlite3_system_errno(db);
    if (fileTrouble && error != 0) text += ": " + errnoText(error);
    return text;
}

void closeDatabase(sqlite3* db) {
    sqlite3_close_v2(db);
}

// Resets a statement when a call is done with it, so it never holds a read transaction open
// (which would stop checkpoints) or points at a caller's buffer. Used as a unique_ptr deleter
// that resets rather than frees: the store keeps its statements.
struct StatementReset {
    void operator()(sqlite3_stmt* statement) const noexcept {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};
using StatementUse = std::unique_ptr<sqlite3_stmt, StatementReset>;

int bindText(sqlite3_stmt* statement, int index, std::string_view text) {
    if (text.size() > static_cast<std::size_t>(INT_MAX)) return SQLITE_TOOBIG;
    // An empty view may have a null data pointer, which SQLite would store as NULL.
    const char* data = text.data() != nullptr ? text.data() : "";
    // Static: the statement is reset before the caller's buffer can go away.
    return sqlite3_bind_text(statement, index, data, static_cast<int>(text.size()), SQLITE_STATIC);
}

int execute(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// Runs a prepared statement that returns no rows, and resets it.
int execute(sqlite3_stmt* statement) {
    const StatementUse use(statement);
    const int rc = sqlite3_step(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Runs a one-row query; `text` gets the first column of the first row (empty if none).
int queryText(sqlite3* db, const char* sql, std::string& text) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    text.clear();
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            const auto* value = sqlite3_column_text(statement, 0);
            if (value != nullptr) text = reinterpret_cast<const char*>(value);
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(statement);
    return rc;
}

int queryInt(sqlite3* db, const char* sql, std::int64_t& value) {
    std::string text;
    const int rc = queryText(db, sql, text);
    value = rc == SQLITE_OK ? std::strtoll(text.c_str(), nullptr, 10) : 0;
    return rc;
}

bool isDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

fs::path withSuffix(const fs::path& file, const char* suffix) {
    fs::path result = file;
    result += suffix;
    return result;
}

void syncPath(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Copies the database `source` (opened with `flags`) into a new in-memory database `copy`.
int copyToMemory(const std::string& source, int flags, sqlite3*& copy, std::string& message) {
    int rc =
        sqlite3_open_v2(":memory:", &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        message = sqliteText(copy, rc);
        return rc;
    }
    sqlite3* from = nullptr;
    rc = sqlite3_open_v2(source.c_str(), &from, flags, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_busy_timeout(from, kBusyTimeoutMs);
    if (rc == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(copy, "main", from, "main");
        if (backup == nullptr) {
            rc = sqlite3_errcode(copy);
            message = sqliteText(copy, rc);
        } else {
            rc = sqlite3_backup_step(backup, -1);
            // Reading the source is what fails; its connection holds the telling message.
            if (rc != SQLITE_DONE) message = sqliteText(from, rc);
            const int finished = sqlite3_backup_finish(backup);
            rc = rc == SQLITE_DONE ? finished : rc;
            if (rc != SQLITE_OK && message.empty()) message = sqliteText(copy, rc);
        }
    } else {
        message = sqliteText(from, rc);
    }
    closeDatabase(from);
    return rc;
}

// "file:" URI that opens `file` without locks or journals; only for files that cannot change.
std::string immutableUri(const fs::path& file) {
    std::error_code ec;
    fs::path absolute = fs::absolute(file, ec);
    if (ec) absolute = file;
    std::string uri = "file://";
    for (const char c : absolute.string()) {
        if (c == '%') {
            uri += "%25";
        } else if (c == '?') {
            uri += "%3f";
        } else if (c == '#') {
            uri += "%23";
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

// Reads the SQLite header ourselves rather than through SQLite, so a file that is not ours is
// never opened by SQLite (which could roll back its journal or add files beside it).
FileKind inspect(const fs::path& file, std::string& problem) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT) return FileKind::missing;
        problem = "cannot be read (" + errnoText(error) + ")";
        return FileKind::unreadable;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        problem = "is not a regular file";
        return FileKind::unreadable;
    }
    unsigned char header[100] = {};
    std::size_t got = 0;
    int readError = 0;
    while (got < sizeof header) {
        const ssize_t n = ::read(fd, header + got, sizeof header - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) readError = errno;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (readError != 0) {
        problem = "cannot be read (" + errnoText(readError) + ")";
        return FileKind::unreadable;
    }
    // Every file of ours is complete from the moment it appears (see createFresh), so an empty
    // or short file was made by someone else.
    if (got == 0) {
        problem = "is an empty file, not a store of this game";
        return FileKind::foreign;
    }
    static constexpr char kMagic[16] = "SQLite format 3";  // with its terminating zero
    if (got < sizeof header || std::memcmp(header, kMagic, sizeof kMagic) != 0) {
        problem = "is not a SQLite database";
        return FileKind::foreign;
    }
    const std::uint32_t id = (std::uint32_t{header[68]} << 24) | (std::uint32_t{header[69]} << 16) |
                             (std::uint32_t{header[70]} << 8) | std::uint32_t{header[71]};
    if (id != static_cast<std::uint32_t>(KeyValueStore::kApplicationId)) {
        char text[96];
        if (id == 0) {
            std::snprintf(text, sizeof text,
                          "is a SQLite database of another program (it has no"
                          " application id)");
        } else {
            std::snprintf(text, sizeof text,
                          "is a SQLite database of another program (application id 0x%08x)",
                          static_cast<unsigned>(id));
        }
        problem = text;
        return FileKind::foreign;
    }
    return FileKind::ours;
}

void removeDatabaseFiles(const fs::path& file) {
    std::error_code ignored;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        fs::remove(withSuffix(file, suffix), ignored);
    }
}

// Drafts are named `<file>.creating-<pid>[-journal|-wal|-shm]`. Removes those left by a process
// that died while creating (or by an earlier failed attempt of this one).
void removeStaleDrafts(const fs::path& file) {
    const std::string prefix = file.filename().string() + ".creating-";
    std::error_code ec;
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string rest = name.substr(prefix.size());
        std::size_t digits = 0;
        while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9')
            ++digits;
        const std::string tail = rest.substr(digits);
        if (digits == 0 || digits > 9 ||
            (!tail.empty() && tail != "-journal" && tail != "-wal" && tail != "-shm")) {
            continue;
        }
        const auto pid = static_cast<pid_t>(std::stol(rest.substr(0, digits)));
        if (pid == ::getpid() || (::kill(pid, 0) != 0 && errno == ESRCH)) {
            std::error_code ignored;
            fs::remove(it->path(), ignored);
        }
    }
}

// Builds a complete store under a draft name and only then gives it the real name, so `file`
// never exists half made: a file at that path is either a whole store of ours or not ours.
bool createFresh(const fs::path& file, std::string& problem) {
    std::error_code ec;
    const fs::path folder = file.parent_path();
    if (!folder.empty()) {
        fs::create_directories(folder, ec);
        if (ec) {
            problem = "cannot create its folder " + folder.string() + " (" + ec.message() + ")";
            return false;
        }
    }
    const fs::path draft = withSuffix(file, (".creating-" + std::to_string(::getpid())).c_str());
    removeDatabaseFiles(draft);
    // Made here rather than by SQLite so a failure names its real cause.
    const int fd = ::open(draft.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        problem = "cannot be created (" + errnoText(errno) + ")";
        return false;
    }
    ::close(fd);

    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(draft.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::string mode;
    if (rc == SQLITE_OK) rc = sqlite3_busy_timeout(db, kBusyTimeoutMs);
    if (rc == SQLITE_OK) rc = execute(db, "PRAGMA synchronous = FULL");
    // The layout is written with a rollback journal, then the file switches to WAL: both land
    // in the main file, so nothing is left behind in a -wal file when the draft is renamed.
    if (rc == SQLITE_OK) rc = execute(db, kInitializeSql);
    if (rc == SQLITE_OK) rc = queryText(db, "PRAGMA journal_mode = WAL", mode);
    std::string message = rc == SQLITE_OK ? std::string() : sqliteText(db, rc);
    if (rc == SQLITE_OK && mode != "wal") message = "no write-ahead journal (" + mode + ")";
    if (sqlite3_close(db) != SQLITE_OK && message.empty()) message = "cannot close the draft";
    if (message.empty() && fs::exists(withSuffix(draft, "-wal"), ec)) {
        message = "the draft kept a write-ahead journal";
    }
    if (!message.empty()) {
        removeDatabaseFiles(draft);
        problem = "cannot be created (" + message + ")";
        return false;
    }
    syncPath(draft);

    // Journals without their database (the file was deleted or moved) must not be replayed
    // into the new one.
    if (!fs::exists(file, ec)) {
        for (const char* suffix : {"-journal", "-wal", "-shm"}) {
            fs::remove(withSuffix(file, suffix), ec);
        }
    }
    // link() never replaces: if another instance made the file meanwhile, we open theirs.
    bool placed = ::link(draft.c_str(), file.c_str()) == 0 || errno == EEXIST;
    int error = errno;
    if (!placed && !fs::exists(file, ec)) {
        // Some file systems have no hard links; rename is still atomic for the file itself.
        placed = ::rename(draft.c_str(), file.c_str()) == 0;
        error = errno;
    }
    removeDatabaseFiles(draft);
    if (!placed) {
        problem = "cannot be created (" + errnoText(error) + ")";
        return false;
    }
    syncPath(folder.empty() ? fs::path(".") : folder);
    return true;
}

// Damaged copies kept beside the store: `<file>.corrupt`, then `.corrupt.1` up to this.
constexpr int kMaxCorruptCopies = 9;

// Where the next damaged copy goes: the first free name, else the last (the older copies stay).
fs::path asideName(const fs::path& file) {
    std::error_code ec;
    fs::path aside = withSuffix(file, ".corrupt");
    for (int n = 1;
         n <= kMaxCorruptCopies && fs::symlink_status(aside, ec).type() != fs::file_type::not_found;
         ++n)
        aside = withSuffix(file, (".corrupt." + std::to_string(n)).c_str());
    return aside;
}

// Moves a damaged store of ours aside to `aside`, with the journals that hold anything.
bool moveAside(const fs::path& file, const fs::path& aside, std::string& problem) {
    std::error_code ec;
    // An older copy's journals must not be applied to this copy.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        fs::remove(withSuffix(aside, suffix), ec);
    }
    fs::rename(file, aside, ec);
    if (ec) {
        problem = ec.message();
        return false;
    }
    for (const char* suffix : {"-journal", "-wal"}) {
        const fs::path journal = withSuffix(file, suffix);
        if (!fs::exists(journal, ec)) continue;
        // An empty journal holds nothing of the copy: it is removed, not kept beside it.
        const bool empty = fs::file_size(journal, ec) == 0 && !ec;
        if (!empty) fs::rename(journal, withSuffix(aside, suffix), ec);
        if (empty || ec) fs::remove(journal, ec);
    }
    fs::remove(withSuffix(file, "-shm"), ec);
    syncPath(file.has_parent_path() ? file.parent_path() : fs::path("."));
    return true;
}

}  // namespace

void KeyValueStore::DatabaseCloser::operator()(sqlite3* db) const noexcept {
    // close_v2: safe even while statements of this connection are still alive.
    closeDatabase(db);
}

void KeyValueStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const noexcept {
    sqlite3_finalize(statement);
}

KeyValueStore::KeyValueStore(KeyValueStore&&) noexcept = default;
KeyValueStore& KeyValueStore::operator=(KeyValueStore&&) noexcept = default;
KeyValueStore::~KeyValueStore() = default;

KeyValueStore KeyValueStore::open(const fs::path& file, std::vector<std::string>* warnings,
                                  const char* vfs) {
    const auto warn = [&](const std::string& text) {
        if (warnings != nullptr)
            warnings->push_back("progress store " + file.string() + ": " + text);
    };
    const std::string inMemory = "; progress is kept in memory for this session";
    const std::string untouched = "; it is left untouched" + inMemory;

    removeStaleDrafts(file);
    std::string problem;
    FileKind kind = inspect(file, problem);
    if (kind == FileKind::missing) {
        if (!createFresh(file, problem)) {
            warn(problem + inMemory);
            return openInMemory();
        }
        kind = inspect(file, problem);
        if (kind == FileKind::missing) {
            warn("cannot be created (it vanished after creation)" + inMemory);
            return openInMemory();
        }
    }
    if (kind != FileKind::ours) {
        warn(problem + untouched);
        return openInMemory();
    }

    KeyValueStore store;
    const Verdict verdict = store.adoptFile(file, problem, vfs);
    switch (verdict) {
        case Verdict::usable:
            return store;
        case Verdict::readOnly:
            warn(problem);
            return store;
        case Verdict::untouched:
            warn(problem + untouched);
            return openInMemory();
        case Verdict::damaged:
            break;
    }

    const fs::path aside = asideName(file);
    std::string moveProblem;
    if (!moveAside(file, aside, moveProblem)) {
        warn(problem + "; it could not be moved aside (" + moveProblem + "), so it is left" +
             " untouched" + inMemory);
        return openInMemory();
    }
    std::string freshProblem;
    if (createFresh(file, freshProblem) && inspect(file, freshProblem) == FileKind::ours) {
        KeyValueStore fresh;
        if (fresh.adoptFile(file, freshProblem, vfs) == Verdict::usable) {
            warn(problem + "; it was moved to " + aside.string() + " and a fresh store started");
            return fresh;
        }
    }
    warn(problem + "; it was moved to " + aside.string() +
         " but a fresh store could not be made (" + freshProblem + ")" + inMemory);
    return openInMemory();
}

KeyValueStore KeyValueStore::openInMemory() {
    KeyValueStore store;
    sqlite3* db = nullptr;
    const int rc =
        sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        store.lastError_ = sqliteText(db, rc);
        closeDatabase(db);
        return store;
    }
    Database owned(db);
    std::string problem;
    if (store.adopt(owned, true, problem) != Verdict::usable) store.lastError_ = problem;
    return store;
}

KeyValueStore::Verdict KeyValueStore::adoptFile(const fs::path& file, std::string& problem,
                                                const char* vfs) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, vfs);
    Database db(raw);
    if (rc == SQLITE_OK) rc = sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    if (rc != SQLITE_OK) {
        problem = "cannot be opened (" + sqliteText(raw, rc) + ")";
        return isDamage(rc) ? Verdict::damaged : Verdict::untouched;
    }
    // SQLite falls back to read-only when the file is write-protected.
    if (sqlite3_db_readonly(raw, "main") == 1) {
        db.reset();
        return adoptCopy(file, problem);
    }

    // Checked before anything is written: switching a file in another journal mode to the
    // write-ahead one rewrites its header, and a damaged file is moved aside as it was found.
    // The first statement reads the file, so a damaged header shows up here too.
    Verdict verdict = adopt(db, false, problem);
    if (verdict == Verdict::usable) {
        std::string mode;
        rc = queryText(db_.get(), "PRAGMA journal_mode = WAL", mode);
        if (rc == SQLITE_OK) rc = execute(db_.get(), "PRAGMA synchronous = FULL");
        if (rc != SQLITE_OK) {
            const std::string message = sqliteText(db_.get(), rc);
            problem = isDamage(rc) ? "is damaged (" + message + ")"
                                   : "cannot be opened (" + message + ")";
            verdict = isDamage(rc) ? Verdict::damaged : Verdict::untouched;
        } else if (mode != "wal") {
            problem = "cannot use a write-ahead journal (journal mode " + mode + ")";
            verdict = Verdict::untouched;
        }
        if (verdict != Verdict::usable) {
            for (Statement* statement :
                 {&select_, &upsert_, &exists_, &remove_, &clear_, &begin_, &commit_, &rollback_})
                statement->reset();
            db = std::move(db_);
        }
    }
    if (verdict == Verdict::usable) {
        file_ = file;
    } else if (verdict == Verdict::damaged) {
        // Closing must not fold the journal into a damaged file: it is moved aside as found.
        sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    return verdict;
}

KeyValueStore::Verdict KeyValueStore::adoptCopy(const fs::path& file, std::string& problem) {
    sqlite3* copy = nullptr;
    std::string message;
    int rc = copyToMemory(file.string(), SQLITE_OPEN_READONLY, copy, message);
    std::error_code ec;
    const fs::path wal = withSuffix(file, "-wal");
    if (rc != SQLITE_OK && (!fs::exists(wal, ec) || fs::file_size(wal, ec) == 0)) {
        // Without write access to the folder SQLite cannot share the journal's index, but a
        // file with an empty journal holds everything itself and can be read as immutable.
        closeDatabase(copy);
        copy = nullptr;
        rc =
            copyToMemory(immutableUri(file), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, copy, message);
    }
    if (rc != SQLITE_OK) {
        closeDatabase(copy);
        problem = "is read-only and cannot be read (" + message + ")";
        return Verdict::untouched;
    }
    Database owned(copy);
    if (adopt(owned, false, problem) != Verdict::usable) {
        // We cannot write the file, so we leave it as it is, whatever is wrong with it.
        problem = "is read-only and " + problem;
        return Verdict::untouched;
    }
    problem =
        "is read-only; its progress is loaded, but changes are kept in memory for this"
        " session";
    return Verdict::readOnly;
}

KeyValueStore::Verdict KeyValueStore::adopt(Database& owned, bool initialize,
                                            std::string& problem) {
    sqlite3* db = owned.get();
    const auto failure = [&](int rc, const char* what) {
        const std::string message = sqliteText(db, rc);
        problem = isDamage(rc) ? "is damaged (" + message + ")"
                               : std::string(what) + " (" + message + ")";
        return isDamage(rc) ? Verdict::damaged : Verdict::untouched;
    };
    int rc = SQLITE_OK;
    if (initialize && (rc = execute(db, kInitializeSql)) != SQLITE_OK) {
        return failure(rc, "cannot be set up");
    }

    std::int64_t id = 0;
    std::int64_t version = 0;
    if ((rc = queryInt(db, "PRAGMA application_id", id)) != SQLITE_OK ||
        (rc = queryInt(db, "PRAGMA user_version", version)) != SQLITE_OK) {
        return failure(rc, "cannot be read");
    }
    if (id != kApplicationId) {
        problem = "is not marked as a store of this game";
        return Verdict::untouched;
    }
    if (version > kSchemaVersion) {
        problem = "was written by a newer version of the game (layout " + std::to_string(version) +
                  ", this version knows " + std::to_string(kSchemaVersion) + ")";
        return Verdict::untouched;
    }
    if (version != kSchemaVersion) {
        problem = "is damaged (unknown layout " + std::to_string(version) + ")";
        return Verdict::damaged;
    }
    std::string check;
    if ((rc = queryText(db, "PRAGMA quick_check", check)) != SQLITE_OK) {
        return failure(rc, "cannot be checked");
    }
    if (check != "ok") {
        // quick_check speaks in several lines; a log line wants one.
        for (auto& c : check) {
            if (c == '\n') c = ' ';
        }
        problem = "is damaged (" + check + ")";
        return Verdict::damaged;
    }

    // Prepared once: preparing costs more than running them.
    const std::pair<Statement*, const char*> statements[] = {
        {&select_, kSelectSql}, {&upsert_, kUpsertSql},     {&exists_, kExistsSql},
        {&remove_, kRemoveSql}, {&clear_, kClearSql},       {&begin_, kBeginSql},
        {&commit_, kCommitSql}, {&rollback_, kRollbackSql},
    };
    for (const auto& [slot, sql] : statements) {
        sqlite3_stmt* statement = nullptr;
        rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(statement);
            for (const auto& prepared : statements)
                prepared.first->reset();
            // Our mark and layout version but not our table: the file was damaged.
            if ((rc & 0xff) == SQLITE_ERROR) {
                problem = "is damaged (" + sqliteText(db, rc) + ")";
                return Verdict::damaged;
            }
            return failure(rc, "cannot be used");
        }
        slot->reset(statement);
    }
    db_ = std::move(owned);
    return Verdict::usable;
}

bool KeyValueStore::refuse() {
    lastError_ = "the store is closed";
    return false;
}

bool KeyValueStore::write(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) return true;
    lastError_ = sqliteText(db_.get(), rc);
    return false;
}

bool KeyValueStore::lookUp(std::string_view key, int type) const {
    if (bindText(select_.get(), 1, key) != SQLITE_OK) return false;
    const int rc = sqlite3_step(select_.get());
    if (rc != SQLITE_ROW) {
        if (rc != SQLITE_DONE) lastError_ = sqliteText(db_.get(), rc);
        return false;
    }
    return sqlite3_column_int(select_.get(), 0) == type;
}

int KeyValueStore::getInt(std::string_view key, int defaultValue) const {
    if (!select_) return defaultValue;
    const StatementUse use(select_.get());
    if (!lookUp(key, kTypeInt) || sqlite3_column_type(select_.get(), 1) != SQLITE_INTEGER) {
        return defaultValue;
    }
    const sqlite3_int64 value = sqlite3_column_int64(select_.get(), 1);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        return defaultValue;
    }
    return static_cast<int>(value);
}

bool KeyValueStore::setIntNow(std::string_view key, int value) {
    if (!upsert_) return refuse();
    const StatementUse use(upsert_.get());
    sqlite3_stmt* statement = upsert_.get();
    int rc = bindText(statement, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(statement, 2, kTypeInt);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int64(statement, 3, value);
    if (rc != SQLITE_OK) {
        lastError_ = sqlite3_errstr(rc);
        return false;
    }
    return write(statement);
}

float KeyValueStore::getFloat(std::string_view key, float defaultValue) const {
    if (!select_) return defaultValue;
    const StatementUse use(select_.get());
    if (!lookUp(key, kTypeFloat)) return defaultValue;
    switch (sqlite3_column_type(select_.get(), 1)) {
        case SQLITE_FLOAT:
            return static_cast<float>(sqlite3_column_double(select_.get(), 1));
        case SQLITE_NULL:
            // SQLite stores a NaN as NULL.
            return std::numeric_limits<float>::quiet_NaN();
        default:
            return defaultValue;
    }
}

bool KeyValueStore::setFloatNow(std::string_view key, float value) {
    if (!upsert_) return refuse();
    const StatementUse use(upsert_.get());
    sqlite3_stmt* statement = upsert_.get();
    int rc = bindText(statement, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(statement, 2, kTypeFloat);
    if (rc == SQLITE_OK) rc = sqlite3_bind_double(statement, 3, static_cast<double>(value));
    if (rc != SQLITE_OK) {
        lastError_ = sqlite3_errstr(rc);
        return false;
    }
    return write(statement);
}

std::string KeyValueStore::getString(std::string_view key, std::string_view defaultValue) const {
    if (!select_) return std::string(defaultValue);
    const StatementUse use(select_.get());
    if (!lookUp(key, kTypeString) || sqlite3_column_type(select_.get(), 1) != SQLITE_TEXT) {
        return std::string(defaultValue);
    }
    const auto* text = sqlite3_column_text(select_.get(), 1);
    // Bytes after the text call: it may convert the value first.
    const int size = sqlite3_column_bytes(select_.get(), 1);
    if (text == nullptr) return std::string();
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
}

bool KeyValueStore::setStringNow(std::string_view key, std::string_view value) {
    if (!upsert_) return refuse();
    const StatementUse use(upsert_.get());
    sqlite3_stmt* statement = upsert_.get();
    int rc = bindText(statement, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(statement, 2, kTypeString);
    if (rc == SQLITE_OK) rc = bindText(statement, 3, value);
    if (rc != SQLITE_OK) {
        lastError_ = sqlite3_errstr(rc);
        return false;
    }
    return write(statement);
}

bool KeyValueStore::hasKey(std::string_view key) const {
    if (!exists_) return false;
    const StatementUse use(exists_.get());
    if (bindText(exists_.get(), 1, key) != SQLITE_OK) return false;
    const int rc = sqlite3_step(exists_.get());
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) lastError_ = sqliteText(db_.get(), rc);
    return rc == SQLITE_ROW;
}

bool KeyValueStore::deleteKeyNow(std::string_view key) {
    if (!remove_) return refuse();
    const StatementUse use(remove_.get());
    const int rc = bindText(remove_.get(), 1, key);
    if (rc != SQLITE_OK) {
        lastError_ = sqlite3_errstr(rc);
        return false;
    }
    return write(remove_.get());
}

bool KeyValueStore::deleteAllNow() {
    if (!clear_) return refuse();
    const StatementUse use(clear_.get());
    return write(clear_.get());
}

bool KeyValueStore::setInt(std::string_view key, int value) {
    return noteWrite(setIntNow(key, value));
}

bool KeyValueStore::setFloat(std::string_view key, float value) {
    return noteWrite(setFloatNow(key, value));
}

bool KeyValueStore::setString(std::string_view key, std::string_view value) {
    return noteWrite(setStringNow(key, value));
}

bool KeyValueStore::deleteKey(std::string_view key) {
    return noteWrite(deleteKeyNow(key));
}

bool KeyValueStore::deleteAll() {
    return noteWrite(deleteAllNow());
}

bool KeyValueStore::noteWrite(bool ok) {
    if (!ok && transactionDepth_ > 0) transactionFailed_ = true;
    return ok;
}

KeyValueStore::Transaction::Transaction(KeyValueStore& store) : store_(&store) {
    if (store.transactionDepth_++ > 0) return;  // joins the open one
    store.transactionFailed_ = false;
    if (!store.db_) {
        store.transactionFailed_ = true;
        store.lastError_ = "the store is closed";
        return;
    }
    const int rc = execute(store.begin_.get());
    if (rc != SQLITE_OK) {
        store.transactionFailed_ = true;
        store.lastError_ = sqliteText(store.db_.get(), rc);
    } else {
        began_ = true;
    }
}

bool KeyValueStore::Transaction::commit() {
    if (!store_) return false;
    KeyValueStore& store = *store_;
    store_ = nullptr;
    if (--store.transactionDepth_ > 0) return !store.transactionFailed_;
    if (!began_) return false;
    if (store.transactionFailed_) {
        execute(store.rollback_.get());
        return false;
    }
    const int rc = execute(store.commit_.get());
    if (rc == SQLITE_OK) return true;
    store.lastError_ = sqliteText(store.db_.get(), rc);
    // A failed COMMIT may leave the transaction open; nothing of it must land later.
    if (sqlite3_get_autocommit(store.db_.get()) == 0) execute(store.rollback_.get());
    return false;
}

KeyValueStore::Transaction::~Transaction() {
    if (!store_) return;
    KeyValueStore& store = *store_;
    // Left without commit: everything written in it is undone, also by an outer scope.
    store.transactionFailed_ = true;
    if (--store.transactionDepth_ > 0 || !began_) return;
    execute(store.rollback_.get());
}

}  // namespace engine
