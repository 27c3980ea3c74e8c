#include "frontend/render/PngWriter.h"

#include <stb_image_write.h>

bool PngWriter::write(const std::filesystem::path& file, int width, int height,
                      const std::vector<uint8_t>& rgb, std::string& error) {
    if (rgb.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 3) {
        error = "not enough pixels for a " + std::to_string(width) + "x" + std::to_string(height) +
                " image";
        return false;
    }
    if (!stbi_write_png(file.c_str(), width, height, 3, rgb.data(), width * 3)) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}
