#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

/// The one way the game reads a file whole. Only regular files are read (a FIFO, a device such
/// as /dev/zero, a directory or a socket is refused without blocking, links followed), and each
/// kind of file has a size cap, so a hostile or mistaken file costs a clear message naming it
/// instead of a hang or an exhausted memory.
class BoundedFile {
public:
    enum class Kind { Scene, Animation, Material, Audio, Image, Font, Shader, Settings, Script };

    /// The most bytes a file of `kind` may hold; each is far above what the game ships.
    static size_t limit(Kind kind);
    /// What a file of `kind` is called in messages ("a scene or template file").
    static const char* describe(Kind kind);

    /// The bytes of `file`, or nothing with `error` naming the file and why it was not read.
    static std::optional<std::string> read(const std::filesystem::path& file, Kind kind,
                                           std::string& error);
    /// The same with an explicit cap, in bytes.
    static std::optional<std::string> read(const std::filesystem::path& file, size_t limit,
                                           const char* what, std::string& error);
};

}  // namespace engine
