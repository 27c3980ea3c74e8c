#pragma once
#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

/// One font baked into a single-channel texture (Latin-1), drawn at any size by scaling.
class FontAtlas {
public:
    /// A glyph at the baked size: its rectangle in the atlas (uv, v up), its box relative to
    /// the pen on the baseline (pixels, y up) and how far the pen moves.
    struct Glyph {
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        float advance = 0;
    };

    FontAtlas() = default;
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;
    ~FontAtlas();

    /// Reads and bakes a TrueType file; needs a current context. False with `error` set.
    bool load(const std::filesystem::path& file, std::string& error);
    GLuint texture() const { return texture_; }
    /// The pixel height (ascent to descent) the glyphs were baked at.
    float bakedSize() const { return kBakedSize; }
    /// Above the baseline, at the baked size.
    float ascent() const { return ascent_; }
    /// The glyph of a code point; '?' for one the atlas lacks.
    const Glyph& glyph(uint32_t codepoint) const;

    /// $TIPTOE_FONT, else DejaVu Sans where Debian installs it.
    static std::filesystem::path defaultFile();

private:
    static constexpr float kBakedSize = 48;
    static constexpr int kWidth = 1024, kHeight = 512;
    GLuint texture_ = 0;
    float ascent_ = 0;
    std::array<Glyph, 256> glyphs_{};
    std::array<bool, 256> present_{};
};
