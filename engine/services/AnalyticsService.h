#pragma once
#include <functional>
#include <string>

#include "engine/core/WorldSystem.h"
#include "engine/services/NullAnalytics.h"

namespace engine {

/// Analytics events of one world: world.system<AnalyticsService>(). Events go to the sink set,
/// never anywhere else; the built-in one drops them. No per-frame work.
class AnalyticsService : public WorldSystem {
public:
    explicit AnalyticsService(World& world) : WorldSystem(world) {}

    /// Hands the event to the sink, stamped with the world's game time.
    void record(const std::string& name);
    /// Events recorded through this service, whichever sink took them.
    int recorded() const { return recorded_; }

    /// Not owned; it must outlive this service or be replaced first. Null restores the
    /// built-in sink, which drops every event.
    void setSink(AnalyticsSink* sink) { sink_ = sink ? sink : &none_; }
    AnalyticsSink& sink() const { return *sink_; }
    /// Told of each event after the sink, whatever the sink does with it (a tool's report);
    /// one listener at a time, empty for none.
    void setListener(std::function<void(const std::string&)> listener) {
        listener_ = std::move(listener);
    }

private:
    NullAnalytics none_;
    AnalyticsSink* sink_ = &none_;
    int recorded_ = 0;
    std::function<void(const std::string&)> listener_;
};

}  // namespace engine
