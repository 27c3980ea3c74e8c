/*
 * Starts the opener program with an address as its argument and returns without waiting for it to
 * finish. The process ids stay in children_ until reap() collects them, which each open() does
 * first, so finished children do not pile up as zombies.
 */
#include "frontend/platform/PosixUrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

extern char** environ;

PosixUrlOpener::PosixUrlOpener(std::string program) : program_(std::move(program)) {}

PosixUrlOpener::~PosixUrlOpener() {
    // Never block shutdown on a browser; children still running are reaped by init.
    reap(false);
}

std::vector<std::string> PosixUrlOpener::arguments(const std::string& url) const {
    return {program_, url};
}

bool PosixUrlOpener::open(const std::string& url, std::string& error) {
    reap(false);
    std::vector<std::string> args = arguments(url);
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    // argv points into the strings of args, so args must stay alive and unchanged until the spawn
    // call returns.
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program_.c_str(), nullptr, nullptr, argv.data(), environ);
    // The error number is the return value, not errno. Zero means the program was started, not
    // that the address was opened.
    if (rc != 0) {
        error = "could not start '" + program_ + "': " + std::strerror(rc);
        return false;
    }
    children_.push_back(static_cast<int>(pid));
    return true;
}

void PosixUrlOpener::reap(bool wait) {
    size_t out = 0;
    for (int pid : children_) {
        int status = 0;
        pid_t r = 0;
        do {
            r = waitpid(static_cast<pid_t>(pid), &status, wait ? 0 : WNOHANG);
        } while (r < 0 && errno == EINTR);
        // 0: still running; keep it. An error means someone else reaped it.
        if (r == 0) children_[out++] = pid;
    }
    children_.resize(out);
}
