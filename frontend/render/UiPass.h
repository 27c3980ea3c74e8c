#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace engine {
class Canvas;
class Image;
class Joystick;
class Log;
class SceneObject;
class Text;
class World;
}  // namespace engine

class FontAtlas;
class TextureCache;
class UiBatch;

/// Turns a world's UI into quads: canvases by sort order (then creation order), each tree
/// depth first in child order, so later siblings and children draw on top, as the UI system
/// hits them. Images draw their sprite (or flat colour) with fill amount; texts draw glyphs at
/// the size best fit chose, wrapped at words to their rectangle and aligned; buttons darken
/// while held and fade when not interactable; a joystick without graphics of its own gets a
/// ring and a knob that follows its value.
class UiPass {
public:
    UiPass();
    void build(engine::World& world, UiBatch& batch, TextureCache& textures, const FontAtlas& font,
               engine::Log* log);

private:
    struct Line {
        size_t begin, end;
        float width;
    };

    void drawObject(engine::SceneObject& o, float alphaScale);
    void drawImage(const engine::Image& image, engine::Color tint);
    void drawText(const engine::Text& text, engine::Color tint);
    void drawJoystick(const engine::Joystick& stick);
    void wrap(std::string_view text, float pixelSize, float maxWidth);

    std::vector<engine::Canvas*> canvases_;
    std::vector<Line> lines_;
    UiBatch* batch_ = nullptr;
    TextureCache* textures_ = nullptr;
    const FontAtlas* font_ = nullptr;
    engine::Log* log_ = nullptr;
};
