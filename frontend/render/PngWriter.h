#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

/// Writes RGB8 pixels (top row first) as a PNG file.
class PngWriter {
public:
    static bool write(const std::filesystem::path& file, int width, int height,
                      const std::vector<uint8_t>& rgb, std::string& error);
};
