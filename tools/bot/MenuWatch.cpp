/*
 * Turns the state of the menu into timed lines by comparing it at each late update with what was
 * last seen. A change in the scene load count resets the remembered state first; then, while a
 * MainMenu exists, the panels, the storyboard and the typing are checked in turn. Each check
 * stores the new value as it finds a change, so a state that lasts is told once and not every
 * frame.
 */
#include "tools/bot/MenuWatch.h"

#include <cmath>
#include <cstdio>

#include "core/Constant.h"
#include "core/PreferenceManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "menu/ButtonLocStateManagement.h"
#include "menu/EpisodeManager.h"
#include "menu/MainMenu.h"
#include "menu/Paging.h"

void MenuWatch::say(const std::string& text) const {
    if (!report) return;
    char t[32];
    std::snprintf(t, sizeof t, "t=%.2f ", world().time().time());
    report(t + text);
}

// Tells a button's look by comparing its image's sprite with the three sprites its own state
// component holds, the first match winning. Children without both components are left out. Two
// buttons might read "1 won, 2 next".
std::string MenuWatch::buttonLooks(const engine::SceneObject& list) const {
    std::string looks;
    for (const auto& child : list.children()) {
        const auto* state = child->getComponent<ButtonLocStateManagement>();
        const auto* image = child->getComponent<engine::Image>();
        if (!state || !image) continue;
        const char* look = image->sprite == state->UnlockSprite     ? "won"
                           : image->sprite == state->SelectedSprite ? "next"
                           : image->sprite == state->lockSprite     ? "locked"
                                                                    : "unset";
        looks += (looks.empty() ? "" : ", ") + std::to_string(state->index) + " " + look;
    }
    return looks;
}

void MenuWatch::watchPanels() {
    auto* menu = world().findObjectOfType<MainMenu>();
    const bool selection =
        menu && menu->LevelSelectionScreen && menu->LevelSelectionScreen->activeInHierarchy();
    if (selection != selection_) {
        selection_ = selection;
        say(selection ? "menu: level selection shown" : "menu: level selection hidden");
    }
    std::string shown;
    const engine::SceneObject* list = nullptr;
    // A list counts only while the level selection is up, so closing the selection empties the
    // name and opening the same list again is reported again. Were several lists active, the last
    // one would be taken.
    if (auto* episodes = world().findObjectOfType<EpisodeManager>(); episodes && selection)
        for (engine::SceneObject* e : episodes->episodes)
            if (e && e->activeInHierarchy()) {
                shown = e->name();
                list = e;
            }
    if (shown != listShown_) {
        listShown_ = shown;
        if (list) say("menu: " + shown + " shown, levels " + buttonLooks(*list));
    }
    if (Constant::survivalMode != survival_) {
        survival_ = Constant::survivalMode;
        say(survival_ ? "menu: survival episode chosen" : "menu: normal episode");
    }
    if (menu && menu->LoadingBar && menu->waitingBG && menu->waitingBG->activeInHierarchy()) {
        // The small addition lifts a fill that rounding left just under a tenth: 0.299995 gives
        // 2.99995, then 3.00005, and is reported as 30%.
        const int tenths = static_cast<int>(std::floor(menu->LoadingBar->fillAmount * 10 + 1e-4));
        if (tenths != barTenths_) {
            barTenths_ = tenths;
            say("menu: loading bar at " + std::to_string(tenths * 10) + "%");
        }
    }
}

void MenuWatch::watchStory() {
    auto* paging = world().findObjectOfType<Paging>();
    const bool story = paging && paging->object().activeInHierarchy();
    if (story != story_) {
        story_ = story;
        // No page has index -1, so the page in view is reported each time the storyboard opens,
        // even if it is the same as before.
        page_ = -1;
        say(story ? "menu: storyboard shown" : "menu: storyboard closed");
    }
    if (!story || !paging->started()) return;
    if (paging->pageInView() != page_) {
        page_ = paging->pageInView();
        say("menu: story page " + std::to_string(page_ + 1) + " of " +
            std::to_string(paging->Pages) + " in view" +
            (paging->Button && paging->Button->activeSelf() ? ", its last-page button shown" : ""));
    }
}

void MenuWatch::watchTyping() {
    auto* menu = world().findObjectOfType<MainMenu>();
    if (!menu) return;
    // Once typed_ is set, no further description is reported until the next scene load clears it.
    if (menu->typing() && !typing_ && !typed_) {
        typing_ = true;
        typingSince_ = world().time().time();
        say("menu: typing the description of level " +
            std::to_string(PreferenceManager::getCurrentLevel(world())));
    }
    const auto* sound =
        menu->waitingBG ? menu->waitingBG->getComponent<engine::AudioSource>() : nullptr;
    const bool on = sound && sound->isActiveAndEnabled();
    if (on != typingSound_) {
        typingSound_ = on;
        say(on ? "menu: typing sound on" : "menu: typing sound off");
    }
    // An empty description would match a typed count of 0 at once, hence the length test. The
    // typing sound must be off as well before the time is taken.
    if (typing_ && menu->descriptionLength() > 0 &&
        menu->typedCount() == menu->descriptionLength() && !on) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "menu: description typed, %d characters in %.2f s",
                      menu->typedCount(), world().time().time() - typingSince_);
        say(buf);
        typing_ = false;
        typed_ = true;
    }
}

void MenuWatch::lateUpdate() {
    const int loads = world().system<engine::SceneManager>().sceneLoads();
    if (loads != sceneLoads_) {
        sceneLoads_ = loads;
        selection_ = story_ = typing_ = typed_ = typingSound_ = false;
        listShown_.clear();
        page_ = barTenths_ = -1;
        // Takes the current mode as the starting point, so watchPanels speaks only when it changes
        // within this scene.
        survival_ = Constant::survivalMode;
        if (loads > 0) say(survival_ ? "game: survival episode" : "game: normal episode");
    }
    if (!world().findObjectOfType<MainMenu>()) return;
    watchPanels();
    watchStory();
    watchTyping();
}
