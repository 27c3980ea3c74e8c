#include "engine/scene/SceneLoadOperation.h"

#include <algorithm>
#include <chrono>

namespace engine {

float SceneLoadOperation::progress() const {
    if (done_) return 1.0f;
    if (built_) return 0.9f;
    if (lockstep_) return 0.0f;
    // 0.9 means built and collected: a worker that has reported all its objects but not yet
    // handed the result over still reads a little below.
    return 0.9f * std::clamp(buildProgress_->load(std::memory_order_relaxed), 0.0f, 0.99f);
}

bool SceneLoadOperation::workerFinished() const {
    return future_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

}  // namespace engine
