/*
 * Reads a whole regular file into a string under a size cap. The overload taking a Kind looks up
 * the cap and the wording for messages and hands over to the other, which opens the file, checks
 * type and size on the descriptor, and only then allocates and reads. A failure fills error and
 * returns nothing; an empty file is a success and gives an empty string.
 */
#include "engine/core/BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {

constexpr size_t kMiB = size_t(1) << 20;

/// Closes the descriptor on every way out.
struct Descriptor {
    int fd;
    ~Descriptor() {
        // A failed open leaves -1 here, and then there is nothing to close.
        if (fd >= 0) ::close(fd);
    }
};

// Uses MiB only when exact, so a cap is never rounded: 16777216 gives "16 MiB", 1500000 gives
// "1500000 bytes".
std::string sizeText(size_t bytes) {
    if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
    return std::to_string(bytes) + " bytes";
}

const char* typeOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a pipe (FIFO)";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

}  // namespace

size_t BoundedFile::limit(Kind kind) {
    switch (kind) {
        case Kind::Scene:
            return 16 * kMiB;
        case Kind::Animation:
            return 16 * kMiB;
        case Kind::Material:
            return kMiB;
        case Kind::Audio:
            return 64 * kMiB;
        case Kind::Image:
            return 64 * kMiB;
        case Kind::Font:
            return 32 * kMiB;
        case Kind::Shader:
            return kMiB;
        case Kind::Settings:
            return kMiB;
        case Kind::Script:
            return 4 * kMiB;
    }
    // Reached only by a value outside the enum, which gets the smallest cap.
    return kMiB;
}

const char* BoundedFile::describe(Kind kind) {
    switch (kind) {
        case Kind::Scene:
            return "a scene or template file";
        case Kind::Animation:
            return "an animation file";
        case Kind::Material:
            return "a material file";
        case Kind::Audio:
            return "a sound file";
        case Kind::Image:
            return "an image file";
        case Kind::Font:
            return "a font file";
        case Kind::Shader:
            return "a shader file";
        case Kind::Settings:
            return "the settings file";
        case Kind::Script:
            return "a script";
    }
    return "a file";
}

std::optional<std::string> BoundedFile::read(const std::filesystem::path& file, Kind kind,
                                             std::string& error) {
    return read(file, limit(kind), describe(kind), error);
}

std::optional<std::string> BoundedFile::read(const std::filesystem::path& file, size_t limit,
                                             const char* what, std::string& error) {
    const std::string name = file.string();
    // Non-blocking, so opening a FIFO with no writer returns at once; the type is checked on
    // the open descriptor, so the file cannot be swapped between the check and the read.
    const Descriptor in{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (in.fd < 0) {
        error = name + ": cannot be opened (" + std::strerror(errno) + ")";
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(in.fd, &st) != 0) {
        error = name + ": cannot be read (" + std::strerror(errno) + ")";
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        error = name + ": " + typeOf(st.st_mode) + ", not read as " + what;
        return std::nullopt;
    }
    const auto tooLarge = [&] {
        error = name + ": larger than the " + sizeText(limit) + " " + what + " may hold; not read";
        return std::nullopt;
    };
    // Checked before the string is sized, so a huge file costs no memory. A size equal to the
    // limit passes.
    if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > limit) return tooLarge();
    std::string text(static_cast<size_t>(st.st_size), '\0');
    size_t done = 0;
    // One byte past the size seen, to notice a file that grows while it is read.
    char extra = 0;
    while (true) {
        // Fills the string first, then probes one byte into extra. For a 10 byte file read in one
        // go, the second call asks for 1 byte, gets 0 and ends the loop.
        char* at = done < text.size() ? text.data() + done : &extra;
        const size_t want = done < text.size() ? text.size() - done : 1;
        const ssize_t got = ::read(in.fd, at, want);
        if (got < 0) {
            if (errno == EINTR) continue;
            error = name + ": cannot be read (" + std::strerror(errno) + ")";
            return std::nullopt;
        }
        if (got == 0) break;
        if (done >= text.size()) {
            // The file grew. Below the cap the byte is kept and the loop goes on one byte at a
            // time, with done equal to text.size() again after the addition below.
            if (text.size() >= limit) return tooLarge();
            text.push_back(extra);
        }
        done += static_cast<size_t>(got);
    }
    // A file that shrank leaves done short of the size seen; this cuts off the unread zero bytes.
    text.resize(done);
    return text;
}

}  // namespace engine
