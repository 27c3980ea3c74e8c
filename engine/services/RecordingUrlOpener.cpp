/*
 * Logs addresses in call order, duplicates included, unless a failure is set.
 */
#include "engine/services/RecordingUrlOpener.h"

namespace engine {

bool RecordingUrlOpener::open(const std::string& url, std::string& error) {
    if (!failure_.empty()) {
        error = failure_;
        return false;
    }
    // `error` keeps its old content on success.
    opened_.push_back(url);
    return true;
}

}  // namespace engine
