/*
 * Encodes the pixels to PNG in memory, then opens and writes the file, and reports a failure at
 * any step through the return value and a message in `error`.
 */
#include "frontend/render/PngWriter.h"

#include <stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// The callback stb hands its output to; `context` is the vector whose address write passes in, and
// appending keeps the bytes right however many pieces arrive.
void append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

bool PngWriter::write(const std::filesystem::path& file, int width, int height,
                      const std::vector<uint8_t>& rgb, std::string& error) {
    // Widened before multiplying, so large dimensions cannot overflow int in this check; spare
    // pixels at the end are accepted and ignored.
    if (rgb.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 3) {
        error = "not enough pixels for a " + std::to_string(width) + "x" + std::to_string(height) +
                " image";
        return false;
    }
    // Encoded whole first, so a failure to encode never touches the file.
    std::vector<uint8_t> png;
    if (!stbi_write_png_to_func(append, &png, width, height, 3, rgb.data(), width * 3) ||
        png.empty()) {
        error = "cannot encode the image for " + file.string();
        return false;
    }
    // Every step is checked: a full disk shows up only when the buffered bytes are flushed.
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) {
        error = "cannot write " + file.string() + " (" + std::strerror(errno) + ")";
        return false;
    }
    const bool written = std::fwrite(png.data(), 1, png.size(), out) == png.size();
    // errno is kept from the first failure, since the flush and the close that follow may
    // overwrite it.
    int problem = written ? 0 : errno;
    if (std::fflush(out) != 0 && problem == 0) problem = errno;
    // Runs after a failed write too, so the handle is released either way.
    if (std::fclose(out) != 0 && problem == 0) problem = errno;
    if (!written || problem != 0) {
        error = "cannot write " + file.string() + " (" +
                (problem != 0 ? std::strerror(problem) : "short write") + ")";
        return false;
    }
    return true;
}
