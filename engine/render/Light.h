#pragma once
#include "engine/core/Component.h"
#include "engine/data/Description.h"
#include "engine/render/LightType.h"

namespace engine {

/// A light for the renderer: it shines from its object's position along its forward axis.
/// Only enabled lights on active objects reach the backend.
class Light : public Component {
public:
    static void describe(Description<Light>& d);

    void onEnable() override;
    void onDisable() override;

    LightType lightType() const { return type_; }
    void setLightType(LightType type) { type_ = type; }
    const Color& color() const { return color_; }
    void setColor(const Color& color) { color_ = color; }
    float intensity() const { return intensity_; }
    void setIntensity(float intensity) { intensity_ = intensity < 0 ? 0 : intensity; }
    /// Reach of point and spot lights in world units.
    float range() const { return range_; }
    void setRange(float range) { range_ = range < 0 ? 0 : range; }
    /// Full cone angle of a spot light in degrees, within 1..179.
    float spotAngle() const { return spotAngle_; }
    void setSpotAngle(float degrees);

private:
    void check(ReadContext& ctx);

    LightType type_ = LightType::Point;
    Color color_ = Color::white();
    float intensity_ = 1;
    float range_ = 10;
    float spotAngle_ = 30;
};

}  // namespace engine
