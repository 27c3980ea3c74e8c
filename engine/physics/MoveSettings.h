#pragma once

namespace engine {

/// How PhysicsScene::moveCharacter slides a collider.
struct MoveSettings {
    /// Gap kept between the collider and what it meets; sweeps start clear of contact.
    float skin = 0.01f;
    /// Sweeps per move: each one slides the rest of the motion along the last surface hit.
    int maxIterations = 4;
    /// Distance below the collider searched for ground after the move; 0 turns the probe off
    /// (then only a walkable surface hit while moving down counts).
    float groundProbe = 0.05f;
    /// Steepest surface that still counts as ground.
    float maxSlopeDegrees = 45.f;
    /// Height of ledges climbed while moving sideways; 0 turns stepping off.
    float stepHeight = 0.f;
};

}  // namespace engine
