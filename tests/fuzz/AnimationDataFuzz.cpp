// Any bytes as an animation file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/anim/AnimationData.h"

// Feeds the input to the animation parser and ignores both result and error text, so only a crash
// or hang fails.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    (void)engine::AnimationData::parse(std::string_view(reinterpret_cast<const char*>(data), size),
                                       "fuzz.json", error);
    return 0;
}
