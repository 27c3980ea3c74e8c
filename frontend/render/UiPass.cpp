/*
 * Walks the live objects of a world for enabled outermost canvases, sorts them and appends the
 * quads of each tree to a UiBatch, where later quads cover earlier ones. build() stores its
 * arguments in members that the draw methods then use, so those run only beneath it; it adds to
 * the batch without clearing it. drawObject() works out the tint of one object, draws its graphics
 * and goes on to its children. wrap() leaves its result in lines_, which drawText() reads before
 * the next text overwrites it.
 */
#include "frontend/render/UiPass.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "frontend/render/FontAtlas.h"
#include "frontend/render/TextureCache.h"
#include "frontend/render/UiBatch.h"

using engine::Color;
using engine::Rect;
using engine::Vec2;

namespace {

const Rect kFullUv{Vec2(0), Vec2(1)};

// Decodes one UTF-8 code point at `i` and moves past it; bad bytes read as '?'.
uint32_t nextCodepoint(std::string_view s, size_t& i) {
    const auto c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    // The lead byte tells how many continuation bytes follow; -1 marks a continuation byte
    // standing where a lead should be.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0) return '?';
    // Keeps the lead's payload bits: 5, 4 or 3 of them for 1, 2 or 3 extra bytes. For C3 A9 that
    // is 3, and the loop makes it 3 * 64 + 41 = 233.
    uint32_t cp = c & (0x3F >> extra);
    for (; extra > 0; --extra) {
        // The byte that breaks the sequence is not consumed, so the next call decodes it afresh.
        // The lead already was, so a caller's loop moves on each time.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return '?';
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

Color scaled(Color c, float rgb, float a) {
    return {c.r * rgb, c.g * rgb, c.b * rgb, c.a * a};
}

Color tintOf(const Color& base, const Color& tint) {
    return {base.r * tint.r, base.g * tint.g, base.b * tint.b, base.a * tint.a};
}

}  // namespace

UiPass::UiPass() {
    canvases_.reserve(16);
    lines_.reserve(64);
}

void UiPass::build(engine::World& world, UiBatch& batch, TextureCache& textures,
                   const FontAtlas& font, engine::Log* log) {
    batch_ = &batch;
    textures_ = &textures;
    font_ = &font;
    log_ = log;
    canvases_.clear();
    for (engine::SceneObject* o : world.liveObjects()) {
        if (!o || !o->activeInHierarchy()) continue;
        engine::Canvas* c = o->getComponent<engine::Canvas>();
        if (!c || !c->isActiveAndEnabled()) continue;
        // A canvas inside another canvas is drawn as part of the outer tree.
        bool nested = false;
        for (engine::SceneObject* p = o->parent(); p && !nested; p = p->parent())
            nested = p->getComponent<engine::Canvas>() != nullptr;
        if (!nested) canvases_.push_back(c);
    }
    // Insertion sort: stable, and unlike std::stable_sort it never allocates.
    for (size_t i = 1; i < canvases_.size(); ++i) {
        // Only a strictly greater order moves up, so equal canvases keep the order they were found
        // in: 5, 1, 5 becomes 1, then the first 5, then the second.
        engine::Canvas* c = canvases_[i];
        size_t j = i;
        for (; j > 0 && canvases_[j - 1]->sortOrder > c->sortOrder; --j)
            canvases_[j] = canvases_[j - 1];
        canvases_[j] = c;
    }
    for (engine::Canvas* c : canvases_)
        drawObject(c->object(), 1);
}

void UiPass::drawObject(engine::SceneObject& o, float alphaScale) {
    if (!o.activeInHierarchy()) return;
    // Only alpha comes from the parent and colour restarts at 1, so a held button's darkening
    // stays on its own graphics while a fade reaches its children. Fades multiply: a
    // non-interactable toggle under a non-interactable button is drawn at 0.25.
    Color tint{1, 1, 1, alphaScale};
    bool hasGraphic = false;
    // The whole tint is gathered before anything is drawn, so an image listed ahead of its button
    // is tinted as well.
    for (const auto& c : o.components()) {
        if (c->destroyed() || !c->enabled()) continue;
        if (auto* b = dynamic_cast<const engine::Button*>(c.get())) {
            if (!b->interactable)
                tint = scaled(tint, 1, 0.5f);
            else if (b->held())
                tint = scaled(tint, 0.75f, 1);
        } else if (auto* t = dynamic_cast<const engine::Toggle*>(c.get())) {
            if (!t->interactable) tint = scaled(tint, 1, 0.5f);
        }
    }
    // Graphics are drawn in component order, so a text listed after an image lies on top of it.
    for (const auto& c : o.components()) {
        if (c->destroyed() || !c->enabled()) continue;
        if (auto* image = dynamic_cast<const engine::Image*>(c.get())) {
            drawImage(*image, tint);
            hasGraphic = true;
        } else if (auto* text = dynamic_cast<const engine::Text*>(c.get())) {
            drawText(*text, tint);
            hasGraphic = true;
        }
    }
    if (!hasGraphic)
        if (auto* stick = o.getComponent<engine::Joystick>(); stick && stick->enabled())
            drawJoystick(*stick);
    // The tint of a disabled control carries to its children (its label fades with it).
    for (const auto& child : o.children())
        drawObject(*child, tint.a);
}

void UiPass::drawImage(const engine::Image& image, Color tint) {
    const engine::RectTransform* rt = image.rectTransform();
    const engine::Canvas* canvas = rt ? rt->canvas() : nullptr;
    if (!rt) return;
    const float k = canvas ? canvas->scaleFactor() : 1.0f;
    const Rect full = rt->canvasRect();
    const Rect visible = image.visibleCanvasRect();
    // An empty rectangle would make the division below divide by zero.
    if (full.width() <= 0 || full.height() <= 0) return;
    // The visible part as a fraction of the whole, so a partial fill crops the sprite instead of
    // squeezing it: the left 50 of 200 units give u from 0 to 0.25.
    const Rect uv{(visible.min - full.min) / full.size(), (visible.max - full.min) / full.size()};
    const GLuint texture =
        image.sprite ? textures_->get(image.sprite->assetPath(), log_) : textures_->white();
    // Rectangles are in canvas units until here; k turns them into pixels.
    batch_->quad({visible.min * k, visible.max * k}, uv, tintOf(image.color, tint),
                 image.sprite ? UiBatch::Image : UiBatch::Flat, texture);
}

// Splits the text into lines_ as byte ranges, end excluded, with widths in pixels. It breaks at a
// newline, at the last space before an overflow, or inside a word that has no space before it on
// its line.
void UiPass::wrap(std::string_view text, float pixelSize, float maxWidth) {
    lines_.clear();
    const float k = pixelSize / font_->bakedSize();
    size_t lineStart = 0, lastSpace = std::string_view::npos;
    float width = 0, widthAtSpace = 0;
    for (size_t i = 0; i < text.size();) {
        const size_t at = i;
        const uint32_t cp = nextCodepoint(text, i);
        if (cp == '\n') {
            // The range ends before the newline, which therefore gets no glyph.
            lines_.push_back({lineStart, at, width});
            lineStart = i;
            lastSpace = std::string_view::npos;
            width = 0;
            continue;
        }
        const float advance = font_->glyph(cp).advance * k;
        // A space never causes a break, it may hang over the edge. Requiring at > lineStart gives
        // each line at least one character, even in a box narrower than a glyph.
        if (width + advance > maxWidth && at > lineStart && cp != ' ') {
            if (lastSpace != std::string_view::npos) {
                // Break at the last space; the word carries over.
                lines_.push_back({lineStart, lastSpace, widthAtSpace});
                // What was measured since the space moves to the new line. With advances of 10 and
                // a limit of 50, "abc def" overflows at 'e': the first line is 30 wide and the new
                // one starts with 50 - 30 - 10 = 10 for 'd'.
                width = width - widthAtSpace - font_->glyph(' ').advance * k;
                lineStart = lastSpace + 1;
            } else {
                lines_.push_back({lineStart, at, width});
                lineStart = at;
                width = 0;
            }
            lastSpace = std::string_view::npos;
        }
        if (cp == ' ') {
            lastSpace = at;
            // Measured before the space is added, so a line broken here is aligned by its visible
            // glyphs alone.
            widthAtSpace = width;
        }
        width += advance;
    }
    // The rest is pushed even when empty, so a final newline still counts as a line in the block's
    // height.
    lines_.push_back({lineStart, text.size(), width});
}

void UiPass::drawText(const engine::Text& text, Color tint) {
    const engine::RectTransform* rt = text.rectTransform();
    if (!rt || text.text.empty()) return;
    const engine::Canvas* canvas = rt->canvas();
    const float k = canvas ? canvas->scaleFactor() : 1.0f;
    const Rect box{rt->canvasRect().min * k, rt->canvasRect().max * k};
    const float pixelSize = static_cast<float>(text.fontSizeUsed()) * rt->screenScale().y;
    if (pixelSize <= 0) return;
    // Wrapping uses the pixel size and pixel width of the final drawing, so the widths in lines_
    // need no further scaling.
    wrap(text.text, pixelSize, box.width());
    const float lineHeight = engine::Text::kLineHeight * pixelSize;
    // 1 puts the block at the top and 0 at the bottom: a block of 40 in a box of 100 starts 30
    // below the top edge at 0.5. A block taller than its box sticks out on the side away from the
    // alignment, or on both at 0.5.
    const Vec2 align = engine::alignmentFactor(text.alignment);
    const float blockHeight = lineHeight * static_cast<float>(lines_.size());
    // Top of the block, then each line's baseline a line height apart.
    const float top = box.max.y - (box.height() - blockHeight) * (1 - align.y);
    const float scale = pixelSize / font_->bakedSize();
    const float ascent = font_->ascent() * scale;
    // Half of what the line height adds to the glyph size goes above each line, which centres the
    // text in it.
    const float lead = (lineHeight - pixelSize) * 0.5f;
    const Color color = tintOf(text.color, tint);
    for (size_t n = 0; n < lines_.size(); ++n) {
        const Line& line = lines_[n];
        // Each line is aligned by its own width, so centred lines of different length each sit in
        // the middle.
        float x = box.min.x + (box.width() - line.width) * align.x;
        const float baseline = top - static_cast<float>(n) * lineHeight - lead - ascent;
        const std::string_view s(text.text);
        for (size_t i = line.begin; i < line.end;) {
            // The same decoder as in wrap() steps through the bytes, so the loop meets the ends
            // that wrap() recorded.
            const FontAtlas::Glyph& g = font_->glyph(nextCodepoint(s, i));
            batch_->quad({{x + g.x0 * scale, baseline + g.y0 * scale},
                          {x + g.x1 * scale, baseline + g.y1 * scale}},
                         {{g.u0, g.v0}, {g.u1, g.v1}}, color, UiBatch::Text, font_->texture());
            x += g.advance * scale;
        }
    }
}

void UiPass::drawJoystick(const engine::Joystick& stick) {
    const engine::RectTransform* rt = stick.rectTransform();
    if (!rt) return;
    // Already in pixels, unlike the canvas rectangles of images and texts, so no scale factor is
    // applied.
    const Rect r = rt->screenRect();
    batch_->quad(r, kFullUv, {1, 1, 1, 0.35f}, UiBatch::Ring, textures_->white());
    const Vec2 scale = rt->screenScale();
    const Vec2 centre = r.center() + stick.value() * stick.radius * scale;
    // Half the knob's size, so it spans 44% of the ring's rectangle: 88 pixels in one of 200.
    const Vec2 knob = r.size() * 0.22f;
    batch_->quad({centre - knob, centre + knob}, kFullUv, {1, 1, 1, stick.held() ? 0.7f : 0.45f},
                 UiBatch::Disc, textures_->white());
}
