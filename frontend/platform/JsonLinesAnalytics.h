#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/services/AnalyticsSink.h"

/// The program's analytics: each event one JSON line, {"event": name, "gameTime": seconds,
/// "time": UTC time}, appended to a file in the data folder and nowhere else. A file that
/// would pass `maxBytes` is first moved aside to `<file>.1` (replacing an older one), so the
/// two together stay within twice the cap. A file that cannot be written is reported once
/// through `onError` and later events are dropped. Main thread only.
class JsonLinesAnalytics : public engine::AnalyticsSink {
public:
    static constexpr char kFileName[] = "analytics.jsonl";
    static constexpr uint64_t kDefaultMaxBytes = 1 << 20;

    explicit JsonLinesAnalytics(std::filesystem::path file, uint64_t maxBytes = kDefaultMaxBytes);

    void record(const std::string& name, double gameTime) override;
    /// Called once, with a message naming the file, when writing first fails.
    void setErrorHandler(std::function<void(const std::string&)> onError) {
        onError_ = std::move(onError);
    }
    const std::filesystem::path& file() const { return file_; }
    bool failed() const { return failed_; }

    /// One event as the line written, without the newline.
    static std::string line(const std::string& name, double gameTime, int64_t unixSeconds);

private:
    bool openFile();
    void fail(const std::string& why);

    std::filesystem::path file_;
    uint64_t maxBytes_;
    std::ofstream out_;
    uint64_t size_ = 0;
    bool failed_ = false;
    std::function<void(const std::string&)> onError_;
};
