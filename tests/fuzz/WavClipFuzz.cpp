// Any bytes as a WAV sound clip.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/audio/AudioClip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    (void)engine::AudioClip::fromWav(std::span<const uint8_t>(data, size), "fuzz.wav", error);
    return 0;
}
