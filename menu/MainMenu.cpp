/*
 * Runs the main menu and the hand-over to gameplay. On start it begins loading the gameplay scene
 * but holds its activation, and each update copies the load's progress to the bar. A level button
 * checks the lock, stores the level and types its description before calling ActivateScene; Go
 * shows the text whole and activates at once. Both paths share the same pending load, so neither
 * starts a second one unless the first reported an error.
 */
#include "menu/MainMenu.h"

#include <algorithm>

#include "core/Constant.h"
#include "core/PreferenceManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/AppServices.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "player/AssistantText.h"

namespace {
void setAudio(engine::SceneObject* o, bool on) {
    if (!o) return;
    if (auto* source = o->getComponent<engine::AudioSource>()) source->setEnabled(on);
}
}  // namespace

void MainMenu::start() {
    // Clears the choice of an earlier survival run, so a level picked from this menu starts as a
    // normal one.
    Constant::survivalMode = false;
    if (bottumBar && bottumBar->childCount() > 0)
        if (auto* bar = bottumBar->child(0).getComponent<engine::RectTransform>())
            engine::Tween::to(*bar, &engine::RectTransform::anchoredPosition, engine::Vec2(0), 1);
    Constant::LogDesignEvent(world(), "MainMenu");
    StartLoading();
}

void MainMenu::update() {
    if (engine::Input::of(world()).keyHeld(engine::Key::Escape))
        world().system<engine::AppServices>().quit();
    // The load is null until the load routine has first run, hence the check.
    if (LoadingBar && async) LoadingBar->setFillAmount(async->progress());
}

void MainMenu::StartLoading() {
    startRoutine("load", {});
}

engine::Routine MainMenu::load() {
    async = world().system<engine::SceneManager>().loadSceneAsync(Constant::SCENE::GAME_PLAY);
    // Set before the routine first yields; otherwise the scene could replace the menu as soon as
    // it was ready.
    async->setAllowSceneActivation(false);
    world().log().info("MainMenu: gameplay scene loading, " +
                       std::to_string(static_cast<int>(async->progress() * 100)) + "%");
    while (!async->isDone())
        co_await nextFrame();
}

void MainMenu::ActivateScene() {
    // Without a load there is nothing to let in, so the call does nothing.
    if (!async) return;
    // A build that failed or was superseded cannot activate: load the scene the plain way,
    // which names the fault in the log and keeps the menu if it fails again.
    if (async->isDone() && !async->error().empty()) {
        world().system<engine::SceneManager>().loadScene(Constant::SCENE::GAME_PLAY);
        return;
    }
    async->setAllowSceneActivation(true);
}

void MainMenu::playClick() {
    if (auto* click = object().getComponent<engine::AudioSource>()) click->play();
}

void MainMenu::OnPlayButtonPressed() {
    Constant::LogDesignEvent(world(), "MainMenu:PLayButton");
    if (ConfirmPopUp && ConfirmPopUp->activeSelf()) ConfirmPopUp->setActive(false);
    if (LevelSelectionScreen) LevelSelectionScreen->setActive(true);
}

void MainMenu::GoBack() {
    if (LevelSelectionScreen) LevelSelectionScreen->setActive(false);
}

void MainMenu::BtnPressed(int index) {
    playClick();
    // A second typing routine would share Instruction and count with the first and garble the
    // text. The flag is not cleared after typing, so later presses only make the click sound.
    if (typing_) return;
    // With a locking index of 4, button 5 stops here and button 4 goes on.
    if (index > PreferenceManager::getLevelLockingIndex(world())) return;
    if (index < 1 || index > levelCount || !AssistantText::levelDescription(index)) return;
    // The first valid press only shows the storyboard and records that it was shown; a further
    // press is needed to start the level.
    if (!PreferenceManager::getStoryBoardShown(world())) {
        if (storyBoard) storyBoard->setActive(true);
        PreferenceManager::setStoryBoardShown(world());
        return;
    }
    if (storyBoard) storyBoard->setActive(false);
    if (waitingBG) waitingBG->setActive(true);
    if (LevelSelectionScreen) LevelSelectionScreen->setActive(false);
    if (BGSound) BGSound->setEnabled(false);
    // Stored before typing begins, so the choice is in place well before the scene is activated.
    PreferenceManager::setCurrentLevel(world(), index);
    startRoutine(StartTyping(index), "StartTyping");
}

engine::Routine MainMenu::StartTyping(int index) {
    typing_ = true;
    co_await wait(kTypeInterval);
    const std::string* text = AssistantText::levelDescription(index);
    Instruction = text ? *text : std::string();
    // Emptied first because the loop appends to whatever the text already shows.
    if (DescText) DescText->setText("");
    count = 0;
    setAudio(waitingBG, true);
    // Adds one character per pass. With the wait before the first, 50 characters take 51 waits of
    // 0.08 seconds, about 4.1 seconds.
    while (count < static_cast<int>(Instruction.size())) {
        if (DescText) DescText->setText(DescText->text + Instruction[count]);
        ++count;
        // Count has just been raised, so best fit starts with the 101st character.
        if (count > kNormalSizingLimit && DescText) DescText->setBestFit(true);
        co_await wait(kTypeInterval);
    }
    setAudio(waitingBG, false);
    // The scene has been building since the menu started: let it in rather than build it again.
    ActivateScene();
}

int MainMenu::goLevel() const {
    // The inner max keeps the upper bound at 1 or more, since std::clamp needs its bounds in
    // order. With 12 levels, a locking index of 15 gives 12 and one of 0 gives 1.
    return std::clamp(PreferenceManager::getLevelLockingIndex(world()), 1, std::max(1, levelCount));
}

void MainMenu::BtnGoPressed() {
    if (typing_) return;
    Constant::survivalMode = false;
    playClick();
    if (waitingBG) waitingBG->setActive(true);
    if (LevelSelectionScreen) LevelSelectionScreen->setActive(false);
    const int level = goLevel();
    // A level without a description leaves the text as it was and still starts.
    if (const std::string* text = AssistantText::levelDescription(level); text && DescText)
        DescText->setText(*text);
    ActivateScene();
    PreferenceManager::setCurrentLevel(world(), level);
}

void MainMenu::ShowDescription() {
    // Takes the last entry of the shared AssistantText list, not this class's own Instruction
    // member. The hard episode calls this before it activates the scene.
    if (DescText && !AssistantText::Instruction.empty())
        DescText->setText(AssistantText::Instruction.back());
}

void MainMenu::CloseStoryBoard() {
    if (storyBoard) storyBoard->setActive(false);
}

void MainMenu::ShowLinkPopUp() {
    if (ConfirmPopUp) ConfirmPopUp->setActive(true);
}

void MainMenu::HideLinkPopUp() {
    if (ConfirmPopUp) ConfirmPopUp->setActive(false);
}

void MainMenu::GoToLink() {
    world().system<engine::AppServices>().openUrl(Url);
    if (ConfirmPopUp) ConfirmPopUp->setActive(false);
}

void MainMenu::describe(engine::Description<MainMenu>& d) {
    // StartLoading starts its routine by name, so "load" here and there must stay the same.
    d.field("bottumBar", &MainMenu::bottumBar)
        .field("LevelSelectionScreen", &MainMenu::LevelSelectionScreen)
        .field("waitingBG", &MainMenu::waitingBG)
        .field("storyBoard", &MainMenu::storyBoard)
        .field("DescText", &MainMenu::DescText)
        .field("BGSound", &MainMenu::BGSound)
        .field("ConfirmPopUp", &MainMenu::ConfirmPopUp)
        .field("LoadingBar", &MainMenu::LoadingBar)
        .field("Url", &MainMenu::Url)
        .field("levelCount", &MainMenu::levelCount)
        .op("OnPlayButtonPressed", &MainMenu::OnPlayButtonPressed)
        .op("GoBack", &MainMenu::GoBack)
        .op("BtnPressed", &MainMenu::BtnPressed)
        .op("BtnGoPressed", &MainMenu::BtnGoPressed)
        .op("CloseStoryBoard", &MainMenu::CloseStoryBoard)
        .op("ShowLinkPopUp", &MainMenu::ShowLinkPopUp)
        .op("HideLinkPopUp", &MainMenu::HideLinkPopUp)
        .op("GoToLink", &MainMenu::GoToLink)
        .op("ActivateScene", &MainMenu::ActivateScene)
        .op("ShowDescription", &MainMenu::ShowDescription)
        .op("StartLoading", &MainMenu::StartLoading)
        .routine("load", &MainMenu::load)
        .routine("StartTyping", &MainMenu::StartTyping);
}
