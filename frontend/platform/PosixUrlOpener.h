#pragma once
#include <string>
#include <vector>

#include "engine/services/UrlOpener.h"

/// The desktop game's opener: starts a desktop opener program (xdg-open by default), started with
/// posix_spawnp and an argument vector: no shell ever sees the address, so quotes, semicolons
/// and `$(...)` in it stay plain characters. Finished children are reaped on later opens and
/// by reap(). Main thread only.
class PosixUrlOpener : public engine::UrlOpener {
public:
    explicit PosixUrlOpener(std::string program = "xdg-open");
    ~PosixUrlOpener() override;
    PosixUrlOpener(const PosixUrlOpener&) = delete;
    PosixUrlOpener& operator=(const PosixUrlOpener&) = delete;

    bool open(const std::string& url, std::string& error) override;
    /// The argument vector the program gets: the program name, then the address as one entry.
    std::vector<std::string> arguments(const std::string& url) const;
    /// Collects children that have exited; with `wait`, blocks until every one has.
    void reap(bool wait = false);
    size_t runningChildren() const { return children_.size(); }

private:
    std::string program_;
    std::vector<int> children_;
};
