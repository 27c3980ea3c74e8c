#pragma once
// Baked navigation meshes kept in files, so that a level whose static colliders have not changed
// reads its mesh back instead of baking it again.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "engine/nav/NavBakeSettings.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavShape.h"

namespace engine {

/// One file a bake, named by the key of what was baked: the shapes in order, the settings and
/// the versions of the bake and of Detour's tiles. A different level, a moved collider or a new
/// bake makes a new key, so a file never stands for anything but its own input; the key is also
/// inside the file, with the payload's length and checksum, and a mesh read back is checked
/// whole (NavMesh::fromBytes). Files are written whole under a temporary name and renamed, so
/// runs sharing a folder never see each other's half-written files.
class NavBakeCache {
public:
    /// Raise whenever NavMesh::bake() would make a different mesh from the same input.
    static constexpr uint32_t kBakeVersion = 1;
    /// The most a cache file may hold.
    static constexpr size_t kMaxFileBytes = 64u << 20;
    /// Files kept in the folder: storing one more removes the oldest, so colliders that keep
    /// changing never fill the disk.
    static constexpr size_t kMaxFiles = 16;

    enum class Found {
        Hit,      ///< the mesh was read back
        Miss,     ///< there is no file for the key
        Damaged,  ///< a file is there but is not a whole, matching mesh (`problem` says why)
    };

    explicit NavBakeCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

    static uint64_t key(std::span<const NavShape> shapes, const NavBakeSettings& settings);
    std::filesystem::path fileFor(uint64_t key) const;

    /// Reads the mesh of `key` into `mesh`. On Damaged the mesh is left empty.
    Found load(uint64_t key, const NavBakeSettings& settings, NavMesh& mesh,
               std::string& problem) const;
    /// Reads `file` as the kept bake of `key` (bounded: a pipe, a device, a folder or a file
    /// over kMaxFileBytes is refused at once); false with `problem` naming the file.
    static bool readFile(const std::filesystem::path& file, uint64_t key,
                         const NavBakeSettings& settings, NavMesh& mesh, std::string& problem);
    /// Writes `mesh` as the bake of `key` (then removes the oldest files past kMaxFiles); false
    /// with `problem` naming the file on failure.
    bool store(uint64_t key, const NavMesh& mesh, std::string& problem) const;

private:
    void prune() const;

    std::filesystem::path folder_;
};

}  // namespace engine
