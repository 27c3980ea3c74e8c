#pragma once
#include <string>
#include <vector>

#include "engine/services/UrlOpener.h"

/// Keeps every address it is asked to open instead of starting a browser, for tests to read.
class RecordingUrlOpener : public engine::UrlOpener {
public:
    bool open(const std::string& url, std::string& error) override {
        if (!failure_.empty()) {
            error = failure_;
            return false;
        }
        opened_.push_back(url);
        return true;
    }
    const std::vector<std::string>& opened() const { return opened_; }
    /// Makes later opens fail with this message (empty: succeed again).
    void setFailure(std::string message) { failure_ = std::move(message); }

private:
    std::vector<std::string> opened_;
    std::string failure_;
};
