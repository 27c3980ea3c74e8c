#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"

/// Reports the first level's lessons with game times: every design event as it is sent
/// ("event: Level1:Tutorial:MoveForward:Start"), the walk and swipe prompts showing and going,
/// the hint bar's text changing, and the player's walking speed and look speeds whenever one
/// changes ("tutorial: walk 0, look 500 and 0"). On each scene it starts afresh.
class TutorialWatch : public engine::Component {
public:
    std::function<void(const std::string&)> report;
    void start() override;
    void lateUpdate() override;
    void onDestroy() override;

private:
    void say(const std::string& text) const;

    int sceneLoads_ = -1;
    int walkPrompt_ = -1;
    int swipePrompt_ = -1;
    std::string hint_;
    std::string speeds_;
};
