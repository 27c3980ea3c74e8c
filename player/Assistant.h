#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/data/Description.h"

namespace engine {
class Text;
}

/// The assistant panel: covers the start of a level and holds play (joystick and pause button
/// hidden, WayPointMovement::getReady false) until the player skips it; it can be reopened with
/// the current instruction during play. Play is released once per scene.
class Assistant : public engine::Component {
public:
    engine::Text* instruction = nullptr;
    engine::SceneObject* Panel = nullptr;
    engine::SceneObject* closeButton = nullptr;
    engine::SceneObject* pauseObject = nullptr;
    engine::SceneObject* joyStick = nullptr;
    engine::Text* timer = nullptr;
    /// Play has been released once.
    bool startMovement = false;

    void onEnable() override;
    void start() override;
    void update() override;

    /// The skip button: releases play.
    void Skip();
    /// Reopens the panel with the current level's description (the step's in survival mode).
    void ShowAssistant();
    /// The close button.
    void onCloseTap();
    /// Types `pInstruction` into `instruction`, one character every 0.05 s.
    engine::Routine showTextTypewriter(std::string pInstruction);

    static void describe(engine::Description<Assistant>& d);
};
