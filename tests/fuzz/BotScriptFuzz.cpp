// Any bytes as a bot script.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tools/bot/BotScript.h"

// Runs the bot script parser on the raw input; a refusal is as good as a success.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    (void)BotScript::parse(std::string_view(reinterpret_cast<const char*>(data), size), error);
    return 0;
}
