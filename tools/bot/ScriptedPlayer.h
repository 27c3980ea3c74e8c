#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "tools/bot/BotScript.h"

namespace engine {
class Joystick;
}

/// Plays a BotScript the way a person would: fingers on the screen. The movement joystick is
/// dragged toward the target (relative to the main camera, as the player's movement reads it)
/// and buttons are pressed by touching their rectangles. Times are real (unscaled) seconds, as a
/// person's are, so slow motion does not slow the script down. Keys are pressed as the window
/// hands them to the game. When the game loads a scene the bot lets go of everything and plays
/// on with the new scene's player (the object tagged "Player"); its own object survives loads.
class ScriptedPlayer : public engine::Component {
public:
    engine::SceneObject* player = nullptr;
    /// Where commands and their outcomes are reported.
    std::function<void(const std::string&)> report;
    /// Told of each `react` staged, with its state, in the frame it is staged (a recorder).
    std::function<void(const std::string&)> reacted;

    void setScript(BotScript script) { script_ = std::move(script); }
    bool finished() const { return next_ >= script_.commands().size() && !active_; }
    void update() override;

private:
    enum Finger { kStick = 1, kSprint = 2, kTap = 3, kLook = 4 };
    bool begin(const BotScript::Command& c);
    bool step(const BotScript::Command& c);
    void releaseFingers();
    /// After a scene change: every finger and key up, the new scene's player found.
    void followScene();
    engine::SceneObject* findButton(const std::string& name) const;
    void say(const std::string& text) const;
    void react(const std::string& stateName);

    BotScript script_;
    size_t next_ = 0;
    bool active_ = false;
    double startedAt_ = 0;
    bool stickDown_ = false;
    bool sprintDown_ = false;
    bool tapDown_ = false;
    int keyDown_ = -1;
    int sceneLoads_ = 0;
    bool lookDown_ = false;
    engine::Vec2 lookFrom_{0};
    engine::Vec2 lookAt_{0};
    engine::Vec2 tapAt_{0};
    engine::Vec2 stickAt_{0};
    engine::Vec2 sprintAt_{0};
};
