#include "engine/store/DataDirectory.h"

#include <cstdlib>
#include <utility>

namespace engine {
namespace {

// An absolute path from the environment, or nothing. Relative values are ignored as the XDG
// base directory rules ask, so data never lands somewhere that depends on the working folder.
std::optional<std::filesystem::path> absoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    std::filesystem::path path(value);
    if (!path.is_absolute()) return std::nullopt;
    return path;
}

}  // namespace

std::filesystem::path dataDirectory(std::optional<std::filesystem::path> override) {
    if (override) return std::move(*override);
    if (auto xdg = absoluteFromEnvironment("XDG_DATA_HOME")) return *xdg / "tiptoe";
    if (auto home = absoluteFromEnvironment("HOME")) return *home / ".local" / "share" / "tiptoe";
    return {};
}

std::filesystem::path progressStoreFile(std::optional<std::filesystem::path> override) {
    std::filesystem::path folder = dataDirectory(std::move(override));
    if (folder.empty()) return {};
    return folder / kProgressFileName;
}

}  // namespace engine
