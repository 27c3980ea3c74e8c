#pragma once
#include <string>

namespace engine {

/// Where a game's analytics events go: a local file, or nowhere. Main thread only.
class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    /// One event: its name and the seconds of game time when it was sent.
    virtual void record(const std::string& name, double gameTime) = 0;
};

}  // namespace engine
