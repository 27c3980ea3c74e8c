#pragma once
#include "engine/services/UrlOpener.h"

namespace engine {

/// Takes every address and starts no browser (headless runs, worlds without a window).
class NullUrlOpener : public UrlOpener {
public:
    bool open(const std::string&, std::string&) override { return true; }
};

}  // namespace engine
