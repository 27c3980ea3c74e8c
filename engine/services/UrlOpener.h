#pragma once
#include <string>

namespace engine {

/// Hands a web address to the platform's browser. AppServices checks the address first, so an
/// opener only ever sees http:// and https:// addresses. Main thread only.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    /// Returns false and sets `error` when the browser could not be started.
    virtual bool open(const std::string& url, std::string& error) = 0;
};

}  // namespace engine
