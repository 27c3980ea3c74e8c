#pragma once
#include <string>
#include <vector>

#include "engine/services/UrlOpener.h"

namespace engine {

/// Keeps every address it is asked to open instead of starting a browser (headless runs, tests).
class RecordingUrlOpener : public UrlOpener {
public:
    bool open(const std::string& url, std::string& error) override;
    const std::vector<std::string>& opened() const { return opened_; }
    /// Makes later opens fail with this message (empty: succeed again).
    void setFailure(std::string message) { failure_ = std::move(message); }

private:
    std::vector<std::string> opened_;
    std::string failure_;
};

}  // namespace engine
