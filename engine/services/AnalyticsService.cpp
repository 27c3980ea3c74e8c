/*
 * Counts each event, then passes it to the sink and to the listener, if set.
 */
#include "engine/services/AnalyticsService.h"

#include "engine/core/World.h"

namespace engine {

void AnalyticsService::record(const std::string& name) {
    ++recorded_;
    sink_->record(name, world_.time().time());
    if (listener_) listener_(name);
}

}  // namespace engine
