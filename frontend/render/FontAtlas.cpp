/*
 * Bakes two ranges of characters from a TrueType file into one GL texture and keeps a table of
 * where each glyph lies and how to place it. load() packs into a CPU buffer, converts stb's y-down
 * measures to the y-up ones of Glyph, then uploads the buffer. glyph() afterwards only looks up
 * the table.
 */
#include "frontend/render/FontAtlas.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <cstdlib>
#include <vector>

#include "engine/core/BoundedFile.h"

FontAtlas::~FontAtlas() {
    if (texture_) glDeleteTextures(1, &texture_);
}

std::filesystem::path FontAtlas::defaultFile() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("TIPTOE_FONT"); env && *env) return env;
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

bool FontAtlas::load(const std::filesystem::path& file, std::string& error) {
    const auto bytes = engine::BoundedFile::read(file, engine::BoundedFile::Kind::Font, error);
    if (!bytes) {
        error += " (the font comes with the package fonts-dejavu-core)";
        return false;
    }
    // info keeps pointing into these bytes, so they must outlive the metrics query further down.
    const std::vector<unsigned char> ttf(bytes->begin(), bytes->end());
    stbtt_fontinfo info;
    if (ttf.empty() ||
        !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        error = file.string() + " is not a TrueType font";
        return false;
    }
    std::vector<unsigned char> pixels(static_cast<size_t>(kWidth) * kHeight);
    stbtt_pack_context pack;
    // The stride of 0 means tightly packed rows, and the padding of 1 keeps a pixel between glyphs
    // so that filtering does not mix neighbours.
    if (!stbtt_PackBegin(&pack, pixels.data(), kWidth, kHeight, 0, 1, nullptr)) {
        error = "cannot start packing the font atlas";
        return false;
    }
    stbtt_PackSetOversampling(&pack, 1, 1);
    // 95 characters from 32 reach 126 and 96 from 160 reach 255. The control codes between them
    // get no glyph.
    std::array<stbtt_packedchar, 95> ascii{};
    std::array<stbtt_packedchar, 96> latin{};
    stbtt_pack_range ranges[2] = {};
    ranges[0].font_size = kBakedSize;
    ranges[0].first_unicode_codepoint_in_range = 32;
    ranges[0].num_chars = static_cast<int>(ascii.size());
    ranges[0].chardata_for_range = ascii.data();
    ranges[1].font_size = kBakedSize;
    ranges[1].first_unicode_codepoint_in_range = 160;
    ranges[1].num_chars = static_cast<int>(latin.size());
    ranges[1].chardata_for_range = latin.data();
    const int packed = stbtt_PackFontRanges(&pack, ttf.data(), 0, ranges, 2);
    stbtt_PackEnd(&pack);
    if (!packed) {
        error = "the font atlas is too small for " + file.string();
        return false;
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // The scale makes ascent minus descent equal kBakedSize. With 1900 and -480 font units it is
    // 48 / 2380, which gives an ascent of about 38.3 pixels.
    ascent_ = static_cast<float>(ascent) * stbtt_ScaleForPixelHeight(&info, kBakedSize);

    auto store = [&](const stbtt_packedchar& c, uint32_t cp) {
        Glyph g;
        // The atlas is uploaded top row first, so v runs downwards in the file's rows.
        g.u0 = static_cast<float>(c.x0) / kWidth;
        g.u1 = static_cast<float>(c.x1) / kWidth;
        g.v0 = static_cast<float>(c.y1) / kHeight;
        g.v1 = static_cast<float>(c.y0) / kHeight;
        g.x0 = c.xoff;
        g.x1 = c.xoff2;
        // stb measures down from the baseline, so the signs flip and the ends swap: yoff -35 and
        // yoff2 2 become y0 = -2 and y1 = 35.
        g.y0 = -c.yoff2;
        g.y1 = -c.yoff;
        g.advance = c.xadvance;
        glyphs_[cp] = g;
        present_[cp] = true;
    };
    for (size_t i = 0; i < ascii.size(); ++i)
        store(ascii[i], static_cast<uint32_t>(32 + i));
    for (size_t i = 0; i < latin.size(); ++i)
        store(latin[i], static_cast<uint32_t>(160 + i));

    // A second load() refills the same texture name instead of making another.
    if (!texture_) glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kWidth, kHeight, 0, GL_RED, GL_UNSIGNED_BYTE,
                 pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenerateMipmap(GL_TEXTURE_2D);
    return true;
}

const FontAtlas::Glyph& FontAtlas::glyph(uint32_t codepoint) const {
    // The bound is tested first, as code points above 255 lie outside both arrays.
    if (codepoint < present_.size() && present_[codepoint]) return glyphs_[codepoint];
    return glyphs_['?'];
}
