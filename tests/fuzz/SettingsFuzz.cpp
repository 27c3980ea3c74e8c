// Any bytes as the settings file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/platform/Settings.h"

// Copies the input into a string for the settings parser; the warnings it collects are not
// checked, only that it returns.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> warnings;
    (void)Settings::parse(std::string(reinterpret_cast<const char*>(data), size), "settings.json",
                          warnings);
    return 0;
}
