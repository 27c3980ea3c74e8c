/*
 * Runs the won-level popup: showing it saves the progress and silences the scene, and its buttons
 * then lead to the next level, a replay or the menu. Next goes through a short delay and a typing
 * routine before the game scene loads; retry and home show the waiting screen and load after a
 * fixed delay. The level numbers travel between scenes in Constant and the stored preferences, so
 * they have to be set before a load begins.
 */
#include "app/LevelComplete.h"

#include <string>

#include "app/PanelExits.h"
#include "core/Constant.h"
#include "core/LevelSpawner.h"
#include "core/PreferenceManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/services/AdService.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "player/AssistantText.h"
#include "player/HUD.h"

namespace {
// The level after which no description exists to type, so no Next.
constexpr int kLastDescribedLevel = 12;
// Longer descriptions do not fit the text at its configured size.
constexpr int kNormalSizingLimit = 100;
constexpr float kNextDelay = 1;
constexpr float kLeaveDelay = 2;

void enableAudio(engine::SceneObject* o, bool on) {
    if (!o) return;
    if (auto* source = o->getComponent<engine::AudioSource>()) source->setEnabled(on);
}
}  // namespace

void LevelComplete::onEnable() {
    if (Constant::CurrLevel == kLastDescribedLevel && Nextbtn) Nextbtn->setActive(false);
    Constant::levelValue = PreferenceManager::getLevelLockingIndex(world());
    std::optional<int> raised;
    // Only winning the newest open level raises the lock index. With levelValue 3, winning level 3
    // gives 4; winning level 2 leaves `raised` empty and only the next level number, 3, is passed
    // on.
    if (Constant::CurrLevel >= Constant::levelValue) raised = ++Constant::levelValue;
    // A failed save is logged and the popup carries on, with levelValue already raised in memory.
    if (!PreferenceManager::saveProgress(world(), raised, Constant::CurrLevel + 1))
        world().log().warning("the won level's progress could not be saved: " +
                              world().store().lastError());
    if (HUD* hud = PanelExits::hud(world())) hud->DisableSounds();
    // Has to follow DisableSounds, which switches this object's own source off with the others.
    enableAudio(&object(), true);
}

void LevelComplete::update() {
    world().log().info("Locking Index Value is" +
                       std::to_string(PreferenceManager::getLevelLockingIndex(world())));
    world().log().info("LEVEL VALUE IS" + std::to_string(Constant::levelValue));
}

void LevelComplete::OnNextPressed() {
    invoke("StartType", kNextDelay);
}

void LevelComplete::StartType() {
    startRoutine(StartTyping(), "StartTyping");
}

engine::Routine LevelComplete::StartTyping() {
    co_await wait(kTypeInterval);
    // Entry CurrLevel describes the level after it. Past the table there is nothing to type,
    // and the next level loads at once.
    const std::string* next = AssistantText::levelDescription(Constant::CurrLevel + 1);
    // The text is copied into the member, so typing no longer depends on the table's pointer. An
    // empty string skips the loop below.
    Instruction = next ? *next : std::string();
    if (DescText) DescText->setText("");
    if (waitBG) waitBG->setActive(true);
    enableAudio(waitBG, true);
    count = 0;
    while (count < static_cast<int>(Instruction.size())) {
        if (DescText) DescText->setText(DescText->text + Instruction[count]);
        ++count;
        // Best fit comes on with the 101st character; a text of exactly 100 keeps its configured
        // size.
        if (count > kNormalSizingLimit && DescText) DescText->setBestFit(true);
        co_await wait(kTypeInterval);
    }
    enableAudio(waitBG, false);
    LoadGamePlay();
}

// The load is timed by the delay alone; nothing here waits for the ad. ReplayLevel is set before
// the delay starts, so it is in place when the scene loads.
void LevelComplete::OnRetryPressed() {
    world().system<engine::AdService>().requestInterstitial();
    PanelExits::showWaiting(waitBG, Desc);
    // The stored level has moved on to the next one: the replay request brings this one back.
    Constant::ReplayLevel = LevelSpawner::currentLevel;
    invoke("LoadGamePlay", kLeaveDelay);
}

void LevelComplete::OnHomePressed() {
    PanelExits::showWaiting(waitBG, Desc);
    invoke("LoadMenu", kLeaveDelay);
}

// Reached from the end of typing as well as from the delayed retry, so it must not assume that
// either one ran.
void LevelComplete::LoadGamePlay() {
    PanelExits::loadScene(world(), Constant::SCENE::GAME_PLAY);
}

void LevelComplete::LoadMenu() {
    PanelExits::loadScene(world(), Constant::SCENE::MAIN_MENU);
}

// The names given to op match the strings passed to invoke above, so a renamed method should be
// changed in both places.
void LevelComplete::describe(engine::Description<LevelComplete>& d) {
    d.field("waitBG", &LevelComplete::waitBG)
        .field("Desc", &LevelComplete::Desc)
        .field("DescText", &LevelComplete::DescText)
        .field("Nextbtn", &LevelComplete::Nextbtn)
        .field("Homebtn", &LevelComplete::Homebtn)
        .op("OnNextPressed", &LevelComplete::OnNextPressed)
        .op("OnRetryPressed", &LevelComplete::OnRetryPressed)
        .op("OnHomePressed", &LevelComplete::OnHomePressed)
        .op("StartType", &LevelComplete::StartType)
        .op("LoadGamePlay", &LevelComplete::LoadGamePlay)
        .op("LoadMenu", &LevelComplete::LoadMenu)
        .routine("StartTyping", &LevelComplete::StartTyping);
}
