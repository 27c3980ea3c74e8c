#pragma once
// Files a reader must refuse at once: a link to /dev/zero, a FIFO, a folder and a file over a
// size cap. The FIFO is held open for writing by the test itself, so a reader that opens it the
// blocking way does not hang the test: within() gives up after a few seconds and closes that
// end, which lets such a reader return.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <utility>

#include "support/TempDir.h"

class HostileFiles {
public:
    TempDir dir;
    const std::filesystem::path zero = dir / "zero.json";
    const std::filesystem::path fifo = dir / "fifo.json";
    const std::filesystem::path folder = dir / "folder.json";

    HostileFiles() {
        std::filesystem::create_symlink("/dev/zero", zero);
        ::mkfifo(fifo.c_str(), 0600);
        std::filesystem::create_directory(folder);
        writer_ = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    }
    ~HostileFiles() { closeWriter(); }
    HostileFiles(const HostileFiles&) = delete;
    HostileFiles& operator=(const HostileFiles&) = delete;

    /// A file of `bytes` zero bytes that takes no room on disk.
    std::filesystem::path sized(size_t bytes) const {
        const std::filesystem::path file = dir.write("big.json", "");
        std::filesystem::resize_file(file, bytes);
        return file;
    }

    /// One reader of the tables: `load` must refuse each kind of hostile file at once, with a
    /// message that names the file and says why; `cap` is the reader's size cap.
    using Load = std::function<bool(const std::filesystem::path&, std::string&)>;
    void expectRefused(const char* reader, size_t cap, const Load& load) {
        const std::filesystem::path big = sized(cap + 1);
        const std::pair<std::filesystem::path, std::string> cases[] = {
            {fifo, "a pipe (FIFO)"},
            {zero, "a character device"},
            {folder, "a directory"},
            {big, "larger than the "},
        };
        for (const auto& c : cases) {
            const std::filesystem::path& file = c.first;  // a lambda cannot capture a binding
            const std::string& why = c.second;
            std::string error;
            const auto ok = within([&] { return load(file, error); });
            ASSERT_TRUE(ok.has_value()) << reader << " blocked on " << file;
            EXPECT_FALSE(*ok) << reader << " " << file;
            EXPECT_NE(error.find(file.string() + ": " + why), std::string::npos)
                << reader << ": " << error;
        }
    }

    /// What `read` returns, or nothing when it blocked for seconds.
    template <class Read>
    auto within(Read read) -> std::optional<decltype(read())> {
        auto done = std::async(std::launch::async, std::move(read));
        if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready) return done.get();
        closeWriter();
        done.wait();
        return std::nullopt;
    }

private:
    void closeWriter() {
        if (writer_ >= 0) ::close(writer_);
        writer_ = -1;
    }
    int writer_ = -1;
};
