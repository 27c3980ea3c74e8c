/*
 * Turns events into JSON lines and appends them to a file that is opened at the first event and
 * moved aside when it grows too large. record() drives it all: it builds the line, opens or
 * rotates the file, writes, and keeps size_ in step. A failed open, move or write ends in fail(),
 * whose flag makes later record() calls return at once.
 */
#include "frontend/platform/JsonLinesAnalytics.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path file, uint64_t maxBytes)
    : file_(std::move(file)), maxBytes_(maxBytes) {}

std::string JsonLinesAnalytics::line(const std::string& name, double gameTime,
                                     int64_t unixSeconds) {
    char utc[32] = "";
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    // If the time cannot be converted, utc stays empty and the event is still written.
    if (gmtime_r(&t, &tm)) std::strftime(utc, sizeof utc, "%Y-%m-%dT%H:%M:%SZ", &tm);
    nlohmann::json j;
    j["event"] = name;
    // Milliseconds are plenty, and keep the lines short.
    j["gameTime"] = std::isfinite(gameTime) ? std::round(gameTime * 1000) / 1000 : 0.0;
    j["time"] = utc;
    // Names come from content too: bytes that are not UTF-8 are replaced, never thrown on.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void JsonLinesAnalytics::record(const std::string& name, double gameTime) {
    if (failed_) return;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const std::string text =
        line(name, gameTime, std::chrono::duration_cast<std::chrono::seconds>(now).count()) + "\n";
    if (!out_.is_open() && !openFile()) return;
    // An empty file takes a line of any length, so an oversized one cannot cause endless moves.
    // With a cap of 100 and 90 bytes written, 10 more still fit and 11 cause a move.
    if (size_ > 0 && size_ + text.size() > maxBytes_) {
        // Closed first, or the stream would go on writing to the file under its new name.
        out_.close();
        std::error_code ec;
        std::filesystem::path old = file_;
        old += ".1";
        std::filesystem::rename(file_, old, ec);
        if (ec) return fail("cannot move " + file_.string() + " aside: " + ec.message());
        if (!openFile()) return;
    }
    out_ << text;
    // Flushed per line: a killed game leaves whole lines behind.
    out_.flush();
    if (!out_) return fail("cannot write " + file_.string() + ": " + std::strerror(errno));
    size_ += text.size();
}

bool JsonLinesAnalytics::openFile() {
    std::error_code ec;
    if (!file_.parent_path().empty()) std::filesystem::create_directories(file_.parent_path(), ec);
    if (std::filesystem::exists(file_, ec) && !std::filesystem::is_regular_file(file_, ec)) {
        fail(file_.string() + " is not a regular file");
        return false;
    }
    out_.open(file_, std::ios::binary | std::ios::app);
    if (!out_) {
        fail("cannot open " + file_.string() + ": " + std::strerror(errno));
        return false;
    }
    // Appending continues a file from an earlier run, so its present length counts towards the
    // cap.
    const auto size = std::filesystem::file_size(file_, ec);
    size_ = ec ? 0 : size;
    return true;
}

void JsonLinesAnalytics::fail(const std::string& why) {
    failed_ = true;
    out_.close();
    if (onError_) onError_("analytics off for this run: " + why);
}
