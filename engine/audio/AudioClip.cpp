/*
 * Turns WAV bytes into interleaved 16-bit samples. loadAsset reads the file through BoundedFile
 * and hands the bytes to fromWav, which walks the chunks, checks the format and copies the samples
 * into a new clip. Both report failure by returning null with the reason in error. The constructor
 * trims its input, so a clip holds whole frames whichever way it is made.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/core/BoundedFile.h"

namespace engine {

namespace {

// Builds the value low byte first, so the result does not depend on the host's byte order or
// alignment: bytes 0x34 0x12 give 0x1234. The caller checks that both bytes exist.
uint16_t u16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t u32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
bool tagIs(const uint8_t* p, const char* tag) {
    return std::equal(p, p + 4, tag);
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr uint32_t kMaxRate = 768000;

}  // namespace

AudioClip::AudioClip(int sampleRate, int channels, std::vector<int16_t> samples)
    : sampleRate_(sampleRate > 0 ? sampleRate : 44100),
      channels_(channels == 2 ? 2 : 1),
      samples_(std::move(samples)) {
    // Drops an incomplete last frame, so frames() counts whole ones: 5 samples in stereo become 4.
    // channels_ is already 1 or 2 here, so the modulo cannot divide by zero.
    samples_.resize(samples_.size() - samples_.size() % static_cast<size_t>(channels_));
}

std::shared_ptr<AudioClip> AudioClip::silence(float seconds, int sampleRate, int channels) {
    // Negative lengths count as 0 and give an empty clip; 0.5 seconds at 44100 gives 22050 frames.
    const auto frames = static_cast<size_t>(std::lround(std::max(0.0f, seconds) * sampleRate));
    return std::make_shared<AudioClip>(sampleRate, channels,
                                       std::vector<int16_t>(frames * (channels == 2 ? 2 : 1)));
}

std::shared_ptr<AudioClip> AudioClip::loadAsset(const std::filesystem::path& file,
                                                std::string& error) {
    const auto bytes = BoundedFile::read(file, BoundedFile::Kind::Audio, error);
    if (!bytes) return nullptr;
    return fromWav({reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()}, file.string(),
                   error);
}

std::shared_ptr<AudioClip> AudioClip::fromWav(std::span<const uint8_t> bytes, std::string_view name,
                                              std::string& error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<AudioClip> {
        error = std::string(name) + ": " + why;
        return nullptr;
    };
    if (bytes.size() < 12 || !tagIs(bytes.data(), "RIFF") || !tagIs(bytes.data() + 8, "WAVE"))
        return fail("not a WAV file (no RIFF/WAVE header)");

    bool haveFormat = false;
    uint16_t channels = 0, bits = 0;
    uint32_t rate = 0;
    // Points into the caller's bytes. Samples are decoded only after the walk, so the data chunk
    // may come before the format chunk.
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + at;
        const size_t size = u32(chunk + 4);
        // The loop condition guarantees at + 8 fits in the buffer, so this subtraction cannot wrap
        // below zero.
        if (size > bytes.size() - at - 8)
            return fail("chunk '" + std::string(chunk, chunk + 4) +
                        "' runs past the end of the file");
        const uint8_t* body = chunk + 8;
        if (tagIs(chunk, "fmt ")) {
            if (size < 16) return fail("format chunk too short");
            uint16_t format = u16(body);
            // The extensible header carries the real format in the first two bytes of its GUID.
            if (format == kFormatExtensible && size >= 40) format = u16(body + 24);
            channels = u16(body + 2);
            rate = u32(body + 4);
            const uint16_t blockAlign = u16(body + 12);
            bits = u16(body + 14);
            if (format != kFormatPcm)
                return fail("compressed or floating-point samples (format " +
                            std::to_string(format) + "); only 16-bit PCM WAV is supported");
            if (bits != 16)
                return fail(std::to_string(bits) +
                            "-bit samples; only 16-bit PCM WAV is supported");
            if (channels != 1 && channels != 2)
                return fail(std::to_string(channels) +
                            " channels; only mono or stereo is supported");
            if (rate == 0 || rate > kMaxRate)
                return fail("sample rate " + std::to_string(rate) + " is out of range");
            if (blockAlign != channels * 2)
                return fail("block alignment does not match the format");
            haveFormat = true;
        } else if (tagIs(chunk, "data")) {
            data = body;
            dataSize = size;
        }
        // A 5-byte chunk advances 14: 8 header, 5 body, 1 padding. If the file ends without that
        // padding, the loop simply stops.
        at += 8 + size + (size & 1);  // chunks are padded to an even size
    }
    if (!haveFormat) return fail("no format chunk");
    if (!data) return fail("no data chunk");

    // A trailing partial frame (a cut-off file) is dropped rather than read past.
    const size_t frameBytes = size_t{channels} * 2;
    // Dividing first rounds down to whole frames: 10 data bytes in stereo give 10 / 4 = 2 frames,
    // so 4 samples.
    const size_t count = dataSize / frameBytes * channels;
    std::vector<int16_t> samples(count);
    for (size_t i = 0; i < count; ++i)
        samples[i] = static_cast<int16_t>(u16(data + 2 * i));
    return std::make_shared<AudioClip>(static_cast<int>(rate), channels, std::move(samples));
}

}  // namespace engine
