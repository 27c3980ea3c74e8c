#pragma once
#include <optional>
#include <string_view>

#include "engine/core/Math.h"

/// Where surfaces are lit. Per vertex costs a fraction of per pixel on software rasterisers
/// (the level's large faces are cut into cells so lamp light still pools); Auto picks it there
/// and per pixel on a GPU.
enum class LightingMode { Auto, PerPixel, PerVertex };

/// "auto", "pixel" or "vertex", as settings and options write it.
inline std::optional<LightingMode> lightingModeNamed(std::string_view name) {
    if (name == "auto") return LightingMode::Auto;
    if (name == "pixel") return LightingMode::PerPixel;
    if (name == "vertex") return LightingMode::PerVertex;
    return std::nullopt;
}

/// Look of the frontend's renderer that the engine's scene does not carry yet: the ambient
/// light, the night fog (its colour is each camera's clear colour, so far things fade into the
/// sky) and the mini-map.
struct RenderSettings {
    engine::Vec3 ambient{0.13f, 0.14f, 0.2f};
    /// Exponential-squared fog per world unit; 0 turns fog off.
    float fogDensity = 0.045f;
    /// The 3D views are drawn at this fraction of the screen's resolution and scaled up (the
    /// UI and the mini-map stay sharp); below 1 trades detail for speed on slow GPUs.
    float renderScale = 1;
    LightingMode lighting = LightingMode::Auto;
    /// Skip what the level's walls and big furniture hide from each camera (a small depth
    /// buffer drawn on the CPU); off draws everything in the view.
    bool occlusionCulling = true;
    /// Drawn when the scene has at least one enabled mini-map marker.
    bool miniMap = true;
    /// Side of the square mini-map as a fraction of the screen height.
    float miniMapSize = 0.3f;
    /// World units from the map's centre (the main camera) to its edge.
    float miniMapExtent = 12;
    /// Things higher than this above the main camera are cut away on the map (ceilings).
    float miniMapCutAbove = 1.0f;
};
