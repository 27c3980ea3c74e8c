#pragma once
#include "engine/services/AnalyticsSink.h"

namespace engine {

/// Drops every event (tests, and players who turned analytics off).
class NullAnalytics : public AnalyticsSink {
public:
    void record(const std::string&, double) override {}
};

}  // namespace engine
