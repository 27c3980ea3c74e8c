/*
 * Switches between the episode choice and its level lists by activating one panel and hiding the
 * other. The stored locking index decides whether the medium list and the hard episode respond.
 * The hard episode opens no list: it sets the shared survival flag and has the main menu let the
 * gameplay scene in.
 */
#include "menu/EpisodeManager.h"

#include "core/Constant.h"
#include "core/PreferenceManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "menu/MainMenu.h"

void EpisodeManager::onEnable() {
    if (PreferenceManager::getLevelLockingIndex(world()) >= kHardUnlock && lockedHard)
        if (auto* image = lockedHard->getComponent<engine::Image>()) image->setSprite(real);
}

void EpisodeManager::start() {
    world().log().info("GetCurrentLevel" +
                       std::to_string(PreferenceManager::getCurrentLevel(world())));
}

// Takes an index beyond the list or an empty entry as nothing to do, so a scene may fill in fewer
// than three panels.
void EpisodeManager::setEpisode(size_t i, bool active) {
    if (i < episodes.size() && episodes[i]) episodes[i]->setActive(active);
}

void EpisodeManager::playClick() {
    if (auto* click = object().getComponent<engine::AudioSource>()) click->play();
}

void EpisodeManager::ShowEasyEpisodes() {
    Constant::LogDesignEvent(world(), "MainMenu:Episode 1");
    playClick();
    setEpisode(0, true);
    if (episodeMenu) episodeMenu->setActive(false);
}

void EpisodeManager::ShowMediumEpisodes() {
    // At locking index 5 the hard episode already starts, but this still returns; it takes 6.
    if (PreferenceManager::getLevelLockingIndex(world()) < kMediumUnlock) return;
    setEpisode(0, false);
    setEpisode(1, true);
    setEpisode(2, false);
    if (episodeMenu) episodeMenu->setActive(false);
}

void EpisodeManager::ShowHardEpisodes() {
    Constant::LogDesignEvent(world(), "MainMenu:Episode 2");
    playClick();
    // Checked after the event and the click, so a press on the locked episode is still logged and
    // heard.
    if (PreferenceManager::getLevelLockingIndex(world()) < kHardUnlock) return;
    if (mMainMenu && mMainMenu->waitingBG) mMainMenu->waitingBG->setActive(true);
    if (mMainMenu) mMainMenu->ShowDescription();
    // Set before ActivateScene, so the flag already holds when the gameplay scene is let in.
    Constant::survivalMode = true;
    if (mMainMenu) mMainMenu->ActivateScene();
}

void EpisodeManager::BackButtonEasyEpisodes() {
    playClick();
    setEpisode(0, false);
    if (episodeMenu) episodeMenu->setActive(true);
}

void EpisodeManager::BackButtonMediumEpisodes() {
    setEpisode(1, false);
    if (episodeMenu) episodeMenu->setActive(true);
}

void EpisodeManager::BackButtonHardEpisodes() {
    setEpisode(2, false);
    if (episodeMenu) episodeMenu->setActive(true);
}

void EpisodeManager::describe(engine::Description<EpisodeManager>& d) {
    d.field("episodes", &EpisodeManager::episodes)
        .field("episodeMenu", &EpisodeManager::episodeMenu)
        .field("lockedHard", &EpisodeManager::lockedHard)
        .field("real", &EpisodeManager::real)
        .field("mMainMenu", &EpisodeManager::mMainMenu)
        .op("ShowEasyEpisodes", &EpisodeManager::ShowEasyEpisodes)
        .op("ShowMediumEpisodes", &EpisodeManager::ShowMediumEpisodes)
        .op("ShowHardEpisodes", &EpisodeManager::ShowHardEpisodes)
        .op("BackButtonEasyEpisodes", &EpisodeManager::BackButtonEasyEpisodes)
        .op("BackButtonMediumEpisodes", &EpisodeManager::BackButtonMediumEpisodes)
        .op("BackButtonHardEpisodes", &EpisodeManager::BackButtonHardEpisodes);
}
