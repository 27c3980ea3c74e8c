#pragma once
// A SQLite file layer for tests that cuts the power. It wraps the system's layer and passes
// everything through, but keeps, for every database and journal file it opens, the bytes the
// disk is known to hold (those of the last sync) and the writes made since. After a given
// number of writes, truncates and syncs the power goes: that operation and every later one
// fails, as for a dead machine. Once the connections are closed, settle() puts into each file
// what a disk could hold after the cut: the synced bytes plus some of the unsynced writes,
// chosen by the seed, torn at sector granularity. A kill keeps the system's page cache; this
// does not.
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <new>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

class PowerCutVfs {
public:
    /// Which unsynced writes reach the disk in settle().
    enum class Landing {
        lost,       // none of them, but for the last one, torn
        inOrder,    // the disk wrote them in order up to a point, the write at that point torn
        scattered,  // each sector of each write (and each truncate) landed or not, in any order
    };

    /// Registers the layer under `name` (not as the default). The power goes at operation
    /// number `operationsBeforeCut` (counting writes, truncates and syncs from 0).
    PowerCutVfs(std::string name, std::uint32_t seed, long operationsBeforeCut, Landing landing)
        : name_(std::move(name)), random_(seed), budget_(operationsBeforeCut), landing_(landing) {
        real_ = sqlite3_vfs_find(nullptr);
        if (real_ == nullptr) throw std::runtime_error("no default SQLite file layer");
        vfs_.iVersion = 1;
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.mxPathname = real_->mxPathname;
        vfs_.zName = name_.c_str();
        vfs_.pAppData = this;
        vfs_.xOpen = &PowerCutVfs::open;
        vfs_.xDelete = &PowerCutVfs::remove;
        vfs_.xAccess = [](sqlite3_vfs* v, const char* path, int flags, int* out) {
            return self(v).real_->xAccess(self(v).real_, path, flags, out);
        };
        vfs_.xFullPathname = [](sqlite3_vfs* v, const char* path, int size, char* out) {
            return self(v).real_->xFullPathname(self(v).real_, path, size, out);
        };
        vfs_.xDlOpen = nullptr;
        vfs_.xDlError = nullptr;
        vfs_.xDlSym = nullptr;
        vfs_.xDlClose = nullptr;
        vfs_.xRandomness = [](sqlite3_vfs* v, int size, char* out) {
            return self(v).real_->xRandomness(self(v).real_, size, out);
        };
        vfs_.xSleep = [](sqlite3_vfs* v, int us) {
            return self(v).real_->xSleep(self(v).real_, us);
        };
        vfs_.xCurrentTime = [](sqlite3_vfs* v, double* out) {
            return self(v).real_->xCurrentTime(self(v).real_, out);
        };
        vfs_.xGetLastError = [](sqlite3_vfs* v, int size, char* out) {
            return self(v).real_->xGetLastError(self(v).real_, size, out);
        };
        if (sqlite3_vfs_register(&vfs_, 0) != SQLITE_OK)
            throw std::runtime_error("cannot register " + name_);
    }
    ~PowerCutVfs() { sqlite3_vfs_unregister(&vfs_); }
    PowerCutVfs(const PowerCutVfs&) = delete;
    PowerCutVfs& operator=(const PowerCutVfs&) = delete;

    const char* name() const { return name_.c_str(); }
    bool powerIsCut() const { return cut_; }
    /// Cuts the power now (if it is still on).
    void cut() { cut_ = true; }
    /// Writes, truncates and syncs done before the cut.
    long operations() const { return operations_; }

    /// Puts the after-cut contents into every file this layer saw. Call with every connection
    /// that used the layer closed; cuts the power first if still on.
    void settle() {
        cut_ = true;
        for (auto& [path, disk] : disks_) {
            std::string image = disk->synced;
            if (landing_ == Landing::lost) {
                if (!disk->pending.empty())
                    land(image, disk->pending.back(), disk->sectorSize, 0.5);
            } else if (landing_ == Landing::inOrder) {
                const std::size_t reached =
                    std::uniform_int_distribution<std::size_t>(0, disk->pending.size())(random_);
                for (std::size_t i = 0; i < disk->pending.size() && i <= reached; ++i) {
                    // The write the disk was busy with when the power went lands in part.
                    land(image, disk->pending[i], disk->sectorSize, i == reached ? 0.5 : 1.0);
                }
            } else {
                for (const auto& op : disk->pending)
                    land(image, op, disk->sectorSize, 0.5);
            }
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(image.data(), static_cast<std::streamsize>(image.size()));
            if (!out) throw std::runtime_error("cannot write the after-cut image of " + path);
            disk->pending.clear();
            disk->synced = image;
        }
    }

private:
    // A write (data at offset) or a truncate (to size) not yet synced.
    struct Operation {
        bool truncate = false;
        std::int64_t offset = 0;  // the new size for a truncate
        std::string data;
    };
    // What the disk holds for one file: the bytes of its last sync and the writes since.
    struct Disk {
        std::string synced;
        std::vector<Operation> pending;
        int sectorSize = 512;
    };
    struct File {
        sqlite3_file base;
        PowerCutVfs* owner;
        std::shared_ptr<Disk> disk;  // null for files that are not kept (temporary ones)
        sqlite3_file* real;
    };

    static PowerCutVfs& self(sqlite3_vfs* vfs) { return *static_cast<PowerCutVfs*>(vfs->pAppData); }
    static File& file(sqlite3_file* f) { return *reinterpret_cast<File*>(f); }
    static sqlite3_file* real(sqlite3_file* f) { return file(f).real; }

    // Lands `op` on `image`: a truncate whole or not, a write sector by sector, each part with
    // probability `chance`.
    void land(std::string& image, const Operation& op, int sectorSize, double chance) {
        std::bernoulli_distribution lands(chance);
        if (op.truncate) {
            if (lands(random_)) image.resize(static_cast<std::size_t>(op.offset));
            return;
        }
        const auto sector = static_cast<std::int64_t>(sectorSize);
        std::int64_t at = op.offset;
        const std::int64_t end = op.offset + static_cast<std::int64_t>(op.data.size());
        while (at < end) {
            const std::int64_t next = std::min(end, (at / sector + 1) * sector);
            if (lands(random_)) {
                if (static_cast<std::int64_t>(image.size()) < next)
                    image.resize(static_cast<std::size_t>(next), '\0');
                std::memcpy(image.data() + at, op.data.data() + (at - op.offset),
                            static_cast<std::size_t>(next - at));
            }
            at = next;
        }
    }

    // Counts an operation that changes a file; false once the power is cut (this one included).
    bool powerOn() {
        if (cut_) return false;
        if (operations_ >= budget_) {
            cut_ = true;
            return false;
        }
        ++operations_;
        return true;
    }

    static std::string readWhole(const char* path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static int open(sqlite3_vfs* vfs, const char* path, sqlite3_file* f, int flags, int* outFlags) {
        PowerCutVfs& owner = self(vfs);
        File& mine = file(f);
        mine.base.pMethods = nullptr;
        mine.owner = &owner;
        new (&mine.disk) std::shared_ptr<Disk>();
        mine.real = reinterpret_cast<sqlite3_file*>(&mine + 1);
        const int rc = owner.real_->xOpen(owner.real_, path, mine.real, flags, outFlags);
        if (rc != SQLITE_OK) {
            mine.disk.~shared_ptr<Disk>();
            return rc;
        }
        constexpr int kKept = SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL;
        if (path != nullptr && (flags & kKept) != 0) {
            auto& disk = owner.disks_[path];
            if (!disk) {
                disk = std::make_shared<Disk>();
                disk->synced = readWhole(path);
                disk->sectorSize = std::max(1, mine.real->pMethods->xSectorSize(mine.real));
            }
            mine.disk = disk;
        }
        mine.base.pMethods = &kMethods;
        return SQLITE_OK;
    }

    static int remove(sqlite3_vfs* vfs, const char* path, int syncDir) {
        PowerCutVfs& owner = self(vfs);
        if (owner.cut_) return SQLITE_IOERR_DELETE;
        owner.disks_.erase(path);
        return owner.real_->xDelete(owner.real_, path, syncDir);
    }

    static int close(sqlite3_file* f) {
        File& mine = file(f);
        const int rc =
            mine.real->pMethods != nullptr ? mine.real->pMethods->xClose(mine.real) : SQLITE_OK;
        mine.disk.~shared_ptr<Disk>();
        return rc;
    }
    static int read(sqlite3_file* f, void* out, int size, sqlite3_int64 offset) {
        if (file(f).owner->cut_) return SQLITE_IOERR_READ;
        return real(f)->pMethods->xRead(real(f), out, size, offset);
    }
    static int write(sqlite3_file* f, const void* data, int size, sqlite3_int64 offset) {
        File& mine = file(f);
        if (!mine.owner->powerOn()) return SQLITE_IOERR_WRITE;
        const int rc = mine.real->pMethods->xWrite(mine.real, data, size, offset);
        if (rc == SQLITE_OK && mine.disk) {
            mine.disk->pending.push_back(
                {false, offset, std::string(static_cast<const char*>(data), size)});
        }
        return rc;
    }
    static int truncate(sqlite3_file* f, sqlite3_int64 size) {
        File& mine = file(f);
        if (!mine.owner->powerOn()) return SQLITE_IOERR_TRUNCATE;
        const int rc = mine.real->pMethods->xTruncate(mine.real, size);
        if (rc == SQLITE_OK && mine.disk) mine.disk->pending.push_back({true, size, {}});
        return rc;
    }
    // The disk's bytes become the file's; the system's own sync is skipped (the layer keeps
    // what is durable itself), which also keeps the tests fast.
    static int sync(sqlite3_file* f, int) {
        File& mine = file(f);
        if (!mine.owner->powerOn()) return SQLITE_IOERR_FSYNC;
        if (mine.disk) {
            for (const auto& op : mine.disk->pending) {
                std::string& bytes = mine.disk->synced;
                if (op.truncate) {
                    bytes.resize(static_cast<std::size_t>(op.offset));
                    continue;
                }
                const auto end = static_cast<std::size_t>(op.offset) + op.data.size();
                if (bytes.size() < end) bytes.resize(end, '\0');
                std::memcpy(bytes.data() + op.offset, op.data.data(), op.data.size());
            }
            mine.disk->pending.clear();
        }
        return SQLITE_OK;
    }
    static int fileSize(sqlite3_file* f, sqlite3_int64* size) {
        if (file(f).owner->cut_) return SQLITE_IOERR_FSTAT;
        return real(f)->pMethods->xFileSize(real(f), size);
    }

    static constexpr sqlite3_io_methods kMethods = {
        2,  // no memory-mapped reads: every read goes through read()
        &PowerCutVfs::close,
        &PowerCutVfs::read,
        &PowerCutVfs::write,
        &PowerCutVfs::truncate,
        &PowerCutVfs::sync,
        &PowerCutVfs::fileSize,
        [](sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); },
        [](sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); },
        [](sqlite3_file* f, int* out) {
            return real(f)->pMethods->xCheckReservedLock(real(f), out);
        },
        [](sqlite3_file* f, int op, void* arg) {
            return real(f)->pMethods->xFileControl(real(f), op, arg);
        },
        [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); },
        [](sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); },
        [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
            return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
        },
        [](sqlite3_file* f, int offset, int n, int flags) {
            return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
        },
        [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); },
        [](sqlite3_file* f, int deleteFlag) {
            return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
        },
        nullptr,
        nullptr,
    };

    std::string name_;
    std::mt19937 random_;
    long budget_;
    Landing landing_;
    long operations_ = 0;
    bool cut_ = false;
    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    std::map<std::string, std::shared_ptr<Disk>> disks_;
};
