/*
 * Keeps baked meshes as files named by a hash of the bake's input. key() makes that number, and
 * load() and store() turn it into a path through fileFor(). store() writes header and payload to a
 * temporary file, renames it into place and prunes the folder. readFile() checks the header
 * against the version, the key, the file's size and the payload's checksum before the mesh parses
 * the payload. Failures are reported through the return value and `problem`, and a failed read
 * leaves the mesh empty.
 */
#include "engine/nav/NavBakeCache.h"

#include <DetourNavMesh.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/BoundedFile.h"
#include "engine/core/LoadStages.h"

namespace engine {

namespace {

// "TNBC": a bake cache file; its own layout's version follows.
constexpr uint32_t kFileMagic = 0x43424e54u;
constexpr uint32_t kFileVersion = 1;

// Written and read as raw memory, 32 bytes without padding, in the machine's byte order. A change
// to the fields needs a new kFileVersion.
struct Header {
    uint32_t magic = kFileMagic;
    uint32_t version = kFileVersion;
    uint64_t key = 0;
    uint64_t payloadBytes = 0;
    uint64_t checksum = 0;
};

// FNV-1a, 64 bits.
struct Hash {
    uint64_t h = 1469598103934665603ull;
    void add(const void* data, size_t n) {
        const auto* b = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    }
    // Hashes the object's memory, so T must have no padding: those bytes are unspecified, and
    // equal values could hash differently.
    template <class T>
    void add(const T& v) {
        add(&v, sizeof v);
    }
};

}  // namespace

// A new setting or shape field that affects the bake must be added here, or an old file would be
// taken for the new input. Shape order counts, and so do exact bits: 0.0 and -0.0 give different
// keys.
uint64_t NavBakeCache::key(std::span<const NavShape> shapes, const NavBakeSettings& settings) {
    Hash h;
    h.add(kBakeVersion);
    h.add(static_cast<uint32_t>(DT_NAVMESH_VERSION));
    h.add(settings.agentRadius);
    h.add(settings.agentHeight);
    h.add(settings.maxClimb);
    h.add(settings.cellSize);
    h.add(settings.maxSlopeDegrees);
    h.add(settings.tileSize);
    h.add(settings.maxCells);
    h.add(static_cast<uint64_t>(shapes.size()));
    // Field by field: the struct's padding holds nothing of the shape.
    for (const NavShape& s : shapes) {
        h.add(static_cast<int>(s.kind));
        h.add(s.center);
        h.add(s.rotation);
        h.add(s.halfExtents);
        h.add(s.radius);
        h.add(s.halfHeight);
    }
    return h.h;
}

void NavBakeCache::prune() const {
    std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> files;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(folder_, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Temporary files from store() end in ".tmp" and a process id, so they are not matched
        // here.
        if (name.rfind("nav-", 0) != 0 || it->path().extension() != ".bin") continue;
        std::error_code timeError;
        const auto time = it->last_write_time(timeError);
        if (!timeError) files.emplace_back(time, it->path());
    }
    if (files.size() <= kMaxFiles) return;
    // Pairs sort by time, then by path. With 18 files the loop removes indexes 0 and 1, the two
    // oldest.
    std::sort(files.begin(), files.end());
    for (size_t i = 0; i + kMaxFiles < files.size(); ++i)
        std::filesystem::remove(files[i].second, ec);
}

std::filesystem::path NavBakeCache::fileFor(uint64_t key) const {
    char name[40];
    std::snprintf(name, sizeof name, "nav-%016llx.bin", static_cast<unsigned long long>(key));
    return folder_ / name;
}

NavBakeCache::Found NavBakeCache::load(uint64_t key, const NavBakeSettings& settings, NavMesh& mesh,
                                       std::string& problem) const {
    const LoadStages::Scope stage("navigation cache");
    const std::filesystem::path file = fileFor(key);
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return Found::Miss;
    // A failed read has already emptied `mesh` and set `problem`, even where the answer below
    // turns out to be Miss.
    if (readFile(file, key, settings, mesh, problem)) return Found::Hit;
    // Another run sharing the folder may have pruned it in between: then it is simply missing.
    return std::filesystem::exists(file, ec) ? Found::Damaged : Found::Miss;
}

bool NavBakeCache::readFile(const std::filesystem::path& file, uint64_t key,
                            const NavBakeSettings& settings, NavMesh& mesh, std::string& problem) {
    const auto damaged = [&](const std::string& what) {
        // The message is composed before the mesh is reset, because `what` may be the mesh's own
        // error text.
        problem = file.string() + ": " + what;
        mesh = NavMesh();
        return false;
    };
    std::string error;
    const auto text = BoundedFile::read(file, kMaxFileBytes, "a navigation cache file", error);
    if (!text) {
        problem = error;
        mesh = NavMesh();
        return false;
    }
    Header h;
    if (text->size() < sizeof h) return damaged("shorter than its header");
    // Copied out rather than cast, since the text's buffer need not be aligned for Header.
    std::memcpy(&h, text->data(), sizeof h);
    if (h.magic != kFileMagic || h.version != kFileVersion)
        return damaged("not a navigation cache file of this version");
    if (h.key != key) return damaged("holds the bake of something else");
    // The size test above keeps this subtraction from wrapping. It must pass before the checksum,
    // which reads payloadBytes bytes: a 1032-byte file has to claim exactly 1000.
    if (h.payloadBytes != text->size() - sizeof h) return damaged("cut short or overlong");
    const auto* payload = reinterpret_cast<const uint8_t*>(text->data()) + sizeof h;
    Hash sum;
    sum.add(payload, h.payloadBytes);
    if (sum.h != h.checksum) return damaged("its checksum does not match");
    if (!mesh.fromBytes(std::span<const uint8_t>(payload, h.payloadBytes), settings))
        return damaged(mesh.error());
    return true;
}

bool NavBakeCache::store(uint64_t key, const NavMesh& mesh, std::string& problem) const {
    const LoadStages::Scope stage("navigation cache");
    const std::vector<uint8_t> payload = mesh.toBytes();
    if (payload.empty()) return true;  // nothing baked: nothing worth keeping
    Header h;
    h.key = key;
    h.payloadBytes = payload.size();
    Hash sum;
    sum.add(payload.data(), payload.size());
    h.checksum = sum.h;
    const std::filesystem::path file = fileFor(key);
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    const std::filesystem::path temp =
        file.string() + ".tmp" + std::to_string(static_cast<long>(::getpid()));
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(payload.data()),
                  static_cast<std::streamsize>(payload.size()));
        // One test covers the opening, both writes and the flush, since a failed stream stays
        // failed. A folder that could not be created also shows up here, as its own error code is
        // not looked at.
        if (!out.flush()) {
            problem = temp.string() + ": cannot be written";
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    // The stream was closed at the end of the block above. The temporary file is in the same
    // folder, so the rename replaces an existing file of this key in one step.
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        problem = file.string() + ": cannot be written (" + ec.message() + ")";
        std::filesystem::remove(temp, ec);
        return false;
    }
    prune();
    return true;
}

}  // namespace engine
