#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/Description.h"

namespace engine {
class Sprite;
}
class MainMenu;

/// The episode choice: the easy list, the medium list (from locking index 6) and survival mode
/// as the hard episode (from locking index 5), which starts at once through the menu.
class EpisodeManager : public engine::Component {
public:
    /// 0 the easy level list, 1 the medium list, 2 the hard episode's panel.
    std::vector<engine::SceneObject*> episodes;
    engine::SceneObject* episodeMenu = nullptr;
    /// Its image shows `real` once the hard episode is unlocked.
    engine::SceneObject* lockedHard = nullptr;
    std::shared_ptr<const engine::Sprite> real;
    MainMenu* mMainMenu = nullptr;

    static constexpr int kHardUnlock = 5;
    static constexpr int kMediumUnlock = 6;

    void onEnable() override;
    void start() override;

    void ShowEasyEpisodes();
    void ShowMediumEpisodes();
    void ShowHardEpisodes();
    void BackButtonEasyEpisodes();
    void BackButtonMediumEpisodes();
    void BackButtonHardEpisodes();

    static void describe(engine::Description<EpisodeManager>& d);

private:
    void setEpisode(size_t i, bool active);
    void playClick();
};
