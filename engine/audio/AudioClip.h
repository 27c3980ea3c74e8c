#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/Asset.h"

namespace engine {

/// A sound in memory: 16-bit signed samples, mono or stereo, interleaved, at any rate.
/// Immutable once made and shared through AssetCache, so every source playing "door.wav" uses
/// the same samples.
class AudioClip : public Asset {
public:
    AudioClip(int sampleRate, int channels, std::vector<int16_t> samples);

    /// Reads a 16-bit PCM WAV file; other formats fail with a message naming the file.
    static std::shared_ptr<AudioClip> loadAsset(const std::filesystem::path& file,
                                                std::string& error);
    /// Parses the bytes of a WAV file; `name` starts every error message.
    static std::shared_ptr<AudioClip> fromWav(std::span<const uint8_t> bytes, std::string_view name,
                                              std::string& error);
    /// A silent clip of `seconds` (placeholders, tests).
    static std::shared_ptr<AudioClip> silence(float seconds, int sampleRate = 44100,
                                              int channels = 1);

    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    /// Sample frames (one sample per channel each).
    size_t frames() const { return samples_.size() / static_cast<size_t>(channels_); }
    /// Seconds at pitch 1.
    float length() const { return static_cast<float>(static_cast<double>(frames()) / sampleRate_); }
    const std::vector<int16_t>& samples() const { return samples_; }

private:
    int sampleRate_;
    int channels_;
    std::vector<int16_t> samples_;
};

}  // namespace engine
