#pragma once
// The check of a Detour tile read from a file, before Detour is handed it.
#include <string>

namespace engine {

/// Whether `data` (`size` bytes) is a tile Detour can take without reading or writing out of
/// bounds: its header's version and counts, its size, every polygon's vertices and neighbours,
/// its detail triangles and its bounding-volume tree. False with `error` saying what is wrong.
bool checkNavTile(const unsigned char* data, int size, int maxPolys, std::string& error);

}  // namespace engine
