#pragma once
#include <string>

namespace engine {
class SceneObject;
class World;
}  // namespace engine
class HUD;

/// What the results and pause panels share: the HUD they silence and restore, and the way a
/// panel leaves the gameplay scene (the waiting background up, the content down, the scene
/// loaded by a delayed call).
namespace PanelExits {
/// The HUD on the object tagged "HUD", or null.
HUD* hud(engine::World& world);
/// Shows `waitBG` and hides `desc` (either may be unset).
void showWaiting(engine::SceneObject* waitBG, engine::SceneObject* desc);
/// Loads `scene` at the end of this frame.
void loadScene(engine::World& world, const std::string& scene);
/// Whether `object` goes with a tree being destroyed (a scene load); its panel then touches
/// nothing of the scene on its way out.
bool leavingWithScene(const engine::SceneObject& object);
}  // namespace PanelExits
