/*
 * Checks web addresses before they reach the opener, and passes pause changes on to the world.
 * openUrl() relies on isOpenableUrl() for the decision and logs both refusals and opener failures.
 */
#include "engine/services/AppServices.h"

#include <cctype>

#include "engine/core/World.h"

namespace engine {

namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

// Log lines must stay one line whatever the address holds.
std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        out.push_back(u < 0x20 || u == 0x7f ? '?' : c);
    }
    return out;
}

constexpr size_t kMaxUrlLength = 8192;

}  // namespace

bool AppServices::isOpenableUrl(std::string_view url) {
    size_t hostStart = 0;
    if (startsWithNoCase(url, "https://"))
        hostStart = 8;
    else if (startsWithNoCase(url, "http://"))
        hostStart = 7;
    else
        return false;
    if (url.size() > kMaxUrlLength || url.size() == hostStart) return false;
    if (url[hostStart] == '/' || url[hostStart] == '?' || url[hostStart] == '#') return false;
    for (char c : url) {
        // Without the cast, bytes above 0x7f could be negative where char is signed and would be
        // refused as control characters.
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return false;
    }
    return true;
}

bool AppServices::openUrl(std::string_view url) {
    if (!isOpenableUrl(url)) {
        world_.log().warning("openUrl refused '" + printable(url) +
                             "': only http:// and https:// addresses are opened");
        return false;
    }
    std::string error;
    if (!opener_->open(std::string(url), error)) {
        world_.log().error("openUrl '" + std::string(url) + "' failed: " + error);
        return false;
    }
    return true;
}

void AppServices::setPaused(bool paused) {
    if (paused == paused_) return;
    // Stored before the call, so a component that reads paused() while being told sees the new
    // state.
    paused_ = paused;
    world_.applicationPause(paused);
}

}  // namespace engine
