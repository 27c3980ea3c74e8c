#pragma once
#include <memory>

#include "engine/data/EnumNames.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Sprite.h"

namespace engine {

/// Simple images fill their rectangle; filled images show only `fillAmount` of it.
enum class ImageType : uint8_t { Simple, Filled };
/// The edge a filled image grows from.
enum class FillDirection : uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

/// A sprite (or a plain colour when there is none) drawn in the element's rectangle.
class Image : public Graphic {
public:
    std::shared_ptr<const Sprite> sprite;
    ImageType imageType = ImageType::Simple;
    FillDirection fillDirection = FillDirection::LeftToRight;
    float fillAmount = 1;

    void setSprite(std::shared_ptr<const Sprite> s) { sprite = std::move(s); }
    /// Clamped to 0..1.
    void setFillAmount(float amount);
    /// The part of the rectangle that is drawn, in canvas units (all of it unless filled).
    Rect visibleCanvasRect() const;
    /// Resizes the rectangle to the sprite's pixel size in canvas units (one unit per pixel).
    /// Does nothing without a sprite or a RectTransform.
    void setNativeSize();

    static void describe(Description<Image>& d);
};

template <>
struct EnumNames<ImageType> {
    static constexpr const char* typeName = "ImageType";
    static constexpr EnumEntry<ImageType> entries[] = {
        {ImageType::Simple, "Simple"},
        {ImageType::Filled, "Filled"},
    };
};

template <>
struct EnumNames<FillDirection> {
    static constexpr const char* typeName = "FillDirection";
    static constexpr EnumEntry<FillDirection> entries[] = {
        {FillDirection::LeftToRight, "LeftToRight"},
        {FillDirection::RightToLeft, "RightToLeft"},
        {FillDirection::BottomToTop, "BottomToTop"},
        {FillDirection::TopToBottom, "TopToBottom"},
    };
};

}  // namespace engine
