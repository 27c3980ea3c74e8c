#pragma once

#include <filesystem>
#include <optional>

namespace engine {

/// The progress store's file name inside the data directory.
inline constexpr char kProgressFileName[] = "progress.db";

/// The folder the game keeps its saved data in: `override` when given (the frontend passes the
/// platform's own place, e.g. on phones), else `$XDG_DATA_HOME/tiptoe`, else
/// `$HOME/.local/share/tiptoe`. Variables that are empty or hold a relative path are ignored;
/// the result is empty when no folder can be found. Reads the environment, so it must not race
/// with setenv on another thread.
std::filesystem::path dataDirectory(std::optional<std::filesystem::path> override);

/// `dataDirectory(override) / kProgressFileName`, or empty when there is no data directory.
std::filesystem::path progressStoreFile(std::optional<std::filesystem::path> override);

}  // namespace engine
