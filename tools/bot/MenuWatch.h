#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"

/// Reports what the menu shows, with game times: the level selection and each episode's list
/// (with the look of every level button: won, next or locked), the storyboard and the page in
/// view, the description being typed and how long it took, the typing sound, the loading bar's
/// fill in tenths, and the survival episode being chosen. On each scene it starts afresh and
/// says which episode the new scene plays.
class MenuWatch : public engine::Component {
public:
    std::function<void(const std::string&)> report;
    void lateUpdate() override;

private:
    void say(const std::string& text) const;
    void watchPanels();
    void watchStory();
    void watchTyping();
    std::string buttonLooks(const engine::SceneObject& list) const;

    int sceneLoads_ = -1;
    bool selection_ = false;
    std::string listShown_;
    bool story_ = false;
    int page_ = -1;
    bool typing_ = false;
    bool typed_ = false;
    double typingSince_ = 0;
    bool typingSound_ = false;
    int barTenths_ = -1;
    bool survival_ = false;
};
