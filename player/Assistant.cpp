/*
 * Holds a level at its start and lets it go through the shared flag WayPointMovement::getReady.
 * Skip raises the flag; the next update that sees it raised shows the controls, hides this object
 * and latches `startMovement`. ShowAssistant and onCloseTap can then open and close the panel
 * without starting that release again.
 */
#include "player/Assistant.h"

#include "ai/WayPointMovement.h"
#include "core/Constant.h"
#include "core/LevelSpawner.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "player/AssistantText.h"

void Assistant::onEnable() {
    Skip();
}

void Assistant::start() {
    // Start comes after the first enabling, whose Skip must not count: the level starts held.
    if (joyStick) joyStick->setActive(false);
    if (pauseObject) pauseObject->setActive(false);
    if (timer) timer->setEnabled(false);
    WayPointMovement::getReady = false;
}

void Assistant::update() {
    // Reopening enables this object, and onEnable calls Skip again. Without the `startMovement`
    // test the next update would hide the panel the player has just opened.
    if (!WayPointMovement::getReady || startMovement) return;
    if (pauseObject) pauseObject->setActive(true);
    startMovement = true;
    object().setActive(false);
    if (joyStick) joyStick->setActive(true);
}

void Assistant::Skip() {
    WayPointMovement::getReady = true;
}

void Assistant::ShowAssistant() {
    if (Panel) Panel->setActive(true);
    object().setActive(true);
    if (closeButton) closeButton->setActive(true);
    // The lookup gives null for a level or step outside its table, and the previous text then
    // stays on the panel.
    const std::string* text =
        Constant::survivalMode
            ? AssistantText::stepInstruction(static_cast<int>(Constant::currStep))
            : AssistantText::levelDescription(LevelSpawner::currentLevel);
    if (text && instruction) instruction->setText(*text);
}

void Assistant::onCloseTap() {
    if (Panel) Panel->setActive(false);
}

// The text is taken by value because the routine outlives the call: its copy must last across the
// waits. Twenty characters take about one second.
engine::Routine Assistant::showTextTypewriter(std::string pInstruction) {
    if (instruction) instruction->setText("");
    for (char c : pInstruction) {
        if (instruction) instruction->text.push_back(c);
        co_await wait(0.05f);
    }
}

void Assistant::describe(engine::Description<Assistant>& d) {
    d.field("instruction", &Assistant::instruction)
        .field("Panel", &Assistant::Panel)
        .field("closeButton", &Assistant::closeButton)
        .field("pauseObject", &Assistant::pauseObject)
        .field("joyStick", &Assistant::joyStick)
        .field("timer", &Assistant::timer)
        .op("Skip", &Assistant::Skip)
        .op("ShowAssistant", &Assistant::ShowAssistant)
        .op("onCloseTap", &Assistant::onCloseTap)
        .routine("showTextTypewriter", &Assistant::showTextTypewriter);
}
