/*
 * Checks the in-game assistant panel, which holds the level at its start, releases it when skipped
 * and can later be reopened with the current instruction. A fixture builds a small detached scene,
 * wires the panel to it and only then hands it to the world, so the component wakes with its
 * references filled. The tests drive it through its public calls and world steps, then read the
 * controls, the text and static state. That static state, such as survivalMode and the current
 * step, is shared by the whole process, so tests set what they depend on.
 */
#include "player/Assistant.h"

#include <gtest/gtest.h>

#include <string>

#include "ai/WayPointMovement.h"
#include "core/Constant.h"
#include "core/LevelSpawner.h"
#include "engine/core/World.h"
#include "engine/data/Registry.h"
#include "engine/ui/Text.h"
#include "player/AssistantText.h"
#include "support/GameWorld.h"

using namespace engine;

namespace {

// The assistant panel of the gameplay scene with the controls it hides and shows.
class AssistantPanel : public ::testing::Test {
protected:
    void SetUp() override {
        Constant::survivalMode = false;
        assistant.instruction = &instruction;
        assistant.Panel = &panel;
        assistant.closeButton = &closeButton;
        assistant.pauseObject = &pause;
        assistant.joyStick = &joystick;
        assistant.timer = &timer;
        // Adopting the tree comes last, because it brings the assistant to life and enabling it
        // already runs its code. Ownership moves to the world, while the references to the objects
        // stay valid.
        world.adopt(std::move(tree));
    }

    GameWorld world;
    std::unique_ptr<SceneObject> tree = world.createDetached("Scene");
    // The joystick and the pause button are siblings of the assistant, so hiding the assistant
    // does not hide them with it.
    SceneObject& joystick = tree->createChild("Joystick");
    SceneObject& pause = tree->createChild("Pause");
    SceneObject& self = tree->createChild("Assistant");
    Assistant& assistant = self.addComponent<Assistant>();
    SceneObject& panel = self.createChild("Panel");
    Text& instruction = panel.addComponent<Text>();
    SceneObject& closeButton = self.createChild("Close");
    Text& timer = self.createChild("Timer").addComponent<Text>();
};

TEST_F(AssistantPanel, HoldsPlayUntilSkippedThenReleasesOnce) {
    EXPECT_TRUE(WayPointMovement::getReady) << "enabling skips before the start";
    world.runFrames(30);
    EXPECT_FALSE(WayPointMovement::getReady) << "the level starts held";
    EXPECT_FALSE(joystick.activeSelf());
    EXPECT_FALSE(pause.activeSelf());
    EXPECT_FALSE(timer.enabled());
    EXPECT_TRUE(self.activeSelf());
    EXPECT_FALSE(assistant.startMovement);

    assistant.Skip();
    // The release is carried out in the next frame, not inside Skip itself.
    world.step();
    EXPECT_TRUE(assistant.startMovement);
    EXPECT_TRUE(joystick.activeSelf());
    EXPECT_TRUE(pause.activeSelf());
    EXPECT_FALSE(self.activeSelf());

    // A cutscene hides the controls; reopening and skipping again must not bring them back.
    joystick.setActive(false);
    pause.setActive(false);
    // The level was released by the first Skip, so this second one must find nothing left to
    // release: it neither shows the controls nor closes the panel.
    assistant.ShowAssistant();
    assistant.Skip();
    world.runFrames(5);
    EXPECT_TRUE(self.activeSelf()) << "the reopened panel stays until closed";
    EXPECT_FALSE(joystick.activeSelf());
    EXPECT_FALSE(pause.activeSelf());
    assistant.onCloseTap();
    EXPECT_FALSE(panel.activeSelf());
}

TEST_F(AssistantPanel, ReopenedPanelShowsTheCurrentInstruction) {
    struct Case {
        const char* name;
        bool survival;
        SurvivalSteps step;
        int level;
        std::string shown;
    };
    const std::string untouched = "as configured";
    // Outside survival the step is ignored, as level 1 shows with RELIFE set. Level 13 and step 5
    // are the first values past their tables and leave the text as it was.
    const Case cases[] = {
        {"level 10", false, SurvivalSteps::GET_SPADE, 10, AssistantText::Instruction[9]},
        {"level 1", false, SurvivalSteps::RELIFE, 1, AssistantText::Instruction[0]},
        {"level 13 has none", false, SurvivalSteps::GET_SPADE, 13, untouched},
        {"survival relife", true, SurvivalSteps::RELIFE, 3, "Relife The puppet"},
        {"survival spade", true, SurvivalSteps::GET_SPADE, 3, "Find the Spade."},
        {"survival step beyond the table", true, static_cast<SurvivalSteps>(5), 3, untouched},
    };
    // The opening hold is completed first, so each ShowAssistant below acts as a reopening during
    // play.
    world.step();
    assistant.Skip();
    world.step();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Everything is hidden and the text reset before each case, so nothing shown can be left
        // over from the case before.
        panel.setActive(false);
        closeButton.setActive(false);
        self.setActive(false);
        instruction.setText(untouched);
        Constant::survivalMode = c.survival;
        Constant::currStep = c.step;
        LevelSpawner::currentLevel = c.level;
        assistant.ShowAssistant();
        EXPECT_TRUE(self.activeSelf());
        EXPECT_TRUE(panel.activeSelf());
        EXPECT_TRUE(closeButton.activeSelf());
        EXPECT_EQ(instruction.text, c.shown);
    }
}

TEST_F(AssistantPanel, TypewriterAddsOneCharacterEveryFiftyMilliseconds) {
    // A frame as long as the typing interval makes each step add exactly one character.
    world.time().setFixedFrameTime(0.05f);
    instruction.setText("old text");
    assistant.startRoutine("showTextTypewriter", std::string("Hide!"));
    for (const char* expected : {"H", "Hi", "Hid", "Hide", "Hide!"}) {
        // The first pass checks before any step: starting the routine already replaces the old
        // text with "H".
        EXPECT_EQ(instruction.text, expected);
        world.step();
    }
    world.runFrames(3);
    EXPECT_EQ(instruction.text, "Hide!");
}

}  // namespace
