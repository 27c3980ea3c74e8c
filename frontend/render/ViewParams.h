#pragma once
#include "engine/core/Math.h"
#include "engine/render/Frustum.h"

/// One view of the scene to draw: its matrices, where it looks from and how it is lit.
struct ViewParams {
    engine::Mat4 view{1};
    engine::Mat4 projection{1};
    engine::Vec3 position{0};
    engine::Vec3 right{1, 0, 0};
    engine::Vec3 up{0, 1, 0};
    float farClip = 1000;
    engine::Vec3 fogColor{0};
    float fogDensity = 0;
    engine::Vec3 ambient{0.1f};
    /// Only the ambient and a light from straight above (the mini-map's flat plan view).
    bool planView = false;
    /// What to draw: everything, only the merged meshes that stay put, or only the rest (what
    /// may move). The mini-map draws the still part rarely and the rest often.
    enum class Layer { All, Still, Moving } layer = Layer::All;
};
