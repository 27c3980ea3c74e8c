/*
 * Checks how WAV bytes become an AudioClip and how bad ones are refused. A layout struct describes
 * a small file, makeWav turns it into bytes, and the tests pass those to AudioClip::fromWav
 * directly or write them to a temporary folder and load them through the asset cache. Accepted
 * files must give back the layout's samples, channels and rate. Refused ones must give no clip and
 * an error that begins with the name passed in.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/Engine.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

using Bytes = std::vector<uint8_t>;

// WAV numbers are little-endian, so the low byte goes first: 0x1234 is written as 34 12. The casts
// drop all bits above the lowest 16.
void put16(Bytes& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
// The low half goes first, so 0x12345678 is written as 78 56 34 12.
void put32(Bytes& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
// Writes exactly four characters and no terminator, so a shorter tag needs padding, as the space
// in "fmt " does.
void putTag(Bytes& b, const char* tag) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(tag[i]));
}

// The defaults describe a valid mono 16-bit PCM file, so a test changes just the fields it is
// about. The bits field affects the header alone: samples are written as 16-bit whatever it says.
struct WavLayout {
    uint16_t format = 1;
    uint16_t channels = 1;
    uint32_t rate = 8000;
    uint16_t bits = 16;
    bool extensible = false;
    bool withFormat = true;
    bool withData = true;
    bool oddChunkFirst = false;  // an odd-sized chunk (with its pad byte) before the data
    std::vector<int16_t> samples{0, 1000, -1000, 32767, -32768, 7};
    int dataSizeExtra = 0;  // claim more data than there is
};

// The body is built first because the RIFF header must state its size. That size counts the WAVE
// tag and the chunks but not the 8 header bytes in front, so the finished file is 8 bytes longer
// than the number it holds.
Bytes makeWav(const WavLayout& w) {
    Bytes body;
    putTag(body, "WAVE");
    if (w.withFormat) {
        putTag(body, "fmt ");
        // The extensible form adds 24 bytes to the basic 16: 2 for the extension size, 2 for valid
        // bits, 4 for the channel mask and 16 for the GUID. The extension size of 22 is the same
        // sum without its own 2 bytes.
        put32(body, w.extensible ? 40 : 16);
        // 0xFFFE marks an extensible header, where the real format code moves into the start of
        // the sub-format GUID.
        put16(body, w.extensible ? 0xFFFE : w.format);
        put16(body, w.channels);
        put32(body, w.rate);
        // Bytes per second, then bytes per frame: the default layout gives 8000 * 1 * 16 / 8 =
        // 16000 and 2.
        put32(body, w.rate * w.channels * w.bits / 8);
        put16(body, static_cast<uint16_t>(w.channels * w.bits / 8));
        put16(body, w.bits);
        if (w.extensible) {
            put16(body, 22);        // extension size
            put16(body, w.bits);    // valid bits
            put32(body, 0);         // channel mask
            put16(body, w.format);  // sub-format GUID, first two bytes
            body.insert(body.end(), 14, 0);
        }
    }
    if (w.oddChunkFirst) {
        putTag(body, "LIST");
        // The stated size is 3 although 4 bytes follow, because RIFF chunks start at even offsets
        // and the pad byte is not counted. A reader that skipped just 3 bytes would take the pad
        // as the start of the next tag.
        put32(body, 3);
        body.insert(body.end(), {'a', 'b', 'c', 0});
    }
    if (w.withData) {
        putTag(body, "data");
        // The size is in bytes, two per sample. With the six default samples and an extra of 100
        // it claims 112 bytes where 12 follow.
        put32(body, static_cast<uint32_t>(w.samples.size() * 2 + w.dataSizeExtra));
        for (int16_t s : w.samples)
            put16(body, static_cast<uint16_t>(s));
    }
    Bytes file;
    putTag(file, "RIFF");
    put32(file, static_cast<uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// Member order matters: assets refers into engine, so engine must be constructed first, and dir
// comes before both so that the folder outlives them.
struct TempContent {
    TempDir dir;
    Engine engine;
    AssetCache& assets = engine.assets();
    TempContent() { assets.setRoot(dir.path()); }
    void write(const std::string& name, const Bytes& bytes) const {
        // Binary mode keeps a sample byte of 0x0A from being expanded to two bytes on Windows.
        std::ofstream out(dir / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
};

TEST(AudioClip, WavRoundTripThroughTheAssetCache) {
    TempContent content;
    WavLayout layout;
    layout.channels = 2;
    layout.rate = 22050;
    // Eight interleaved samples in two channels make the 4 frames expected below. They include
    // both ends of the 16-bit range, where a sign or scaling slip would show.
    layout.samples = {1, -1, 300, -300, 32767, -32768, 12, 13};
    content.write("step.wav", makeWav(layout));

    std::string error;
    auto clip = content.assets.load<AudioClip>("step.wav", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->sampleRate(), 22050);
    EXPECT_EQ(clip->frames(), 4u);
    EXPECT_EQ(clip->samples(), layout.samples);
    EXPECT_FLOAT_EQ(clip->length(), 4.0f / 22050);
    EXPECT_EQ(clip->assetPath(), "step.wav");
    // Compares pointers, so an equal clip decoded a second time would fail.
    EXPECT_EQ(content.assets.load<AudioClip>("step.wav", error), clip)
        << "loaded once, then shared";
}

TEST(AudioClip, AcceptsEveryPcmLayout) {
    struct Case {
        const char* name;
        std::function<void(WavLayout&)> change;
        int channels;
        int rate;
    };
    const Case cases[] = {
        {"mono", [](WavLayout&) {}, 1, 8000},
        {"stereo 48 kHz",
         [](WavLayout& w) {
             w.channels = 2;
             w.rate = 48000;
         },
         2, 48000},
        {"extensible header", [](WavLayout& w) { w.extensible = true; }, 1, 8000},
        {"odd chunk before data", [](WavLayout& w) { w.oddChunkFirst = true; }, 1, 8000},
    };
    for (const Case& c : cases) {
        WavLayout layout;
        c.change(layout);
        const Bytes bytes = makeWav(layout);
        std::string error;
        auto clip = AudioClip::fromWav(bytes, c.name, error);
        ASSERT_TRUE(clip) << c.name << ": " << error;
        EXPECT_EQ(clip->channels(), c.channels) << c.name;
        EXPECT_EQ(clip->sampleRate(), c.rate) << c.name;
        EXPECT_EQ(clip->samples(), layout.samples) << c.name;
    }
}

TEST(AudioClip, RejectsOtherFormatsWithAClearError) {
    struct Case {
        const char* name;
        std::function<void(WavLayout&)> change;
        // Runs on the finished bytes, after change has shaped the layout. It covers what a layout
        // cannot express, such as wrong tags or an empty file.
        std::function<void(Bytes&)> damage;
        const char* message;
    };
    auto none = [](WavLayout&) {};
    auto intact = [](Bytes&) {};
    const Case cases[] = {
        {"float",
         [](WavLayout& w) {
             w.format = 3;
             w.bits = 32;
         },
         intact, "format 3"},
        {"extensible float",
         [](WavLayout& w) {
             // The header's own format field now holds 0xFFFE, so the error can name format 3 only
             // if the sub-format was read.
             w.extensible = true;
             w.format = 3;
         },
         intact, "format 3"},
        {"8-bit", [](WavLayout& w) { w.bits = 8; }, intact, "8-bit samples"},
        {"24-bit", [](WavLayout& w) { w.bits = 24; }, intact, "24-bit samples"},
        {"3 channels",
         [](WavLayout& w) {
             w.channels = 3;
             // Six samples are two whole frames of three channels, so the data size gives no other
             // reason to refuse the file.
             w.samples.resize(6);
         },
         intact, "3 channels"},
        {"rate 0", [](WavLayout& w) { w.rate = 0; }, intact, "sample rate 0"},
        {"no format chunk", [](WavLayout& w) { w.withFormat = false; }, intact, "no format chunk"},
        {"no data chunk", [](WavLayout& w) { w.withData = false; }, intact, "no data chunk"},
        {"truncated data", [](WavLayout& w) { w.dataSizeExtra = 100; }, intact,
         "runs past the end"},
        {"not RIFF", none, [](Bytes& b) { std::memcpy(b.data(), "RIFX", 4); }, "not a WAV"},
        {"not WAVE", none, [](Bytes& b) { std::memcpy(b.data() + 8, "AVI ", 4); }, "not a WAV"},
        {"empty", none, [](Bytes& b) { b.clear(); }, "not a WAV"},
    };
    for (const Case& c : cases) {
        WavLayout layout;
        c.change(layout);
        Bytes bytes = makeWav(layout);
        c.damage(bytes);
        std::string error;
        EXPECT_FALSE(AudioClip::fromWav(bytes, "sounds/bad.wav", error)) << c.name;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
        // Searching backwards from position 0 can match only at the very start, so the error has
        // to begin with the file name.
        EXPECT_EQ(error.rfind("sounds/bad.wav: ", 0), 0u) << c.name << ": " << error;
    }
}

TEST(AudioClip, MissingFileIsAnErrorNotACrash) {
    TempContent content;
    std::string error;
    EXPECT_FALSE(content.assets.load<AudioClip>("nothing.wav", error));
    EXPECT_NE(error.find("nothing.wav"), std::string::npos) << error;
}

}  // namespace
