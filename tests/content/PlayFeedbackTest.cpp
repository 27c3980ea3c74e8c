// What the shipped gameplay scene shows and does around the player: the head bob while walking
// and running that stops while hidden, the hiding overlay with its text and the hide button's
// pictures, the hit overlay with the shaken view, and the neighbour's head turning to him.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ai/MoveFace.h"
#include "ai/NeighbourController.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "player/Controller3DExample.h"
#include "player/GameManager.h"
#include "player/HUD.h"
#include "player/Sprint.h"
#include "support/ShippedGame.h"

using namespace engine;

namespace {

// The shipped scene on level 1, started, with the assistant skipped so that play runs.
struct ShippedScene : ShippedGame {
    // These pointers stay null when the shipped game failed to build, so a test asserts the ones
    // it needs before using them.
    GameManager* game = nullptr;
    HUD* hud = nullptr;
    SceneObject* camera = nullptr;

    ShippedScene() {
        // ADD_FAILURE and a plain return are used because a fatal gtest assertion cannot be used
        // in a constructor.
        if (!error.empty()) {
            ADD_FAILURE() << error;
            return;
        }
        game = world.findObjectOfType<GameManager>();
        hud = ShippedGame::hud();
        camera = world.findWithTag("MainCamera");
        // Clicking skip closes the assistant as a player would, and the step after it lets the
        // click take effect before a test measures anything.
        if (SceneObject* skip = world.find("SkipButton"))
            if (auto* button = skip->getComponent<Button>()) button->click();
        world.step();
    }

    // How far the camera moves on its holder (its local position's range) over `frames`.
    float bobOver(int frames) {
        // Both corners start at the current position, so a camera that never moves gives exactly
        // 0.
        Vec3 low = camera->transform().localPosition();
        Vec3 high = low;
        for (int i = 0; i < frames; ++i) {
            world.step();
            // The minimum and maximum are taken per axis, so the result is the diagonal of the box
            // the camera moved in. A range of 0.03 sideways and 0.04 upwards gives 0.05.
            low = glm::min(low, camera->transform().localPosition());
            high = glm::max(high, camera->transform().localPosition());
        }
        return glm::length(high - low);
    }
};

// Measures the bob in four states with the same helper: standing, walking, running and hidden.
// Running is compared with the walking result rather than a fixed number, so the bob can be
// retuned without touching that check.
TEST(PlayFeedback, TheViewBobsWhileWalkingAndRunningAndHoldsStillHidden) {
    ShippedScene scene;
    ASSERT_TRUE(scene.game && scene.camera);
    auto* bob = scene.camera->getComponent<Animator>();
    ASSERT_TRUE(bob) << "the camera has no head bob";
    // The game manager and the sprint button must both hold the camera's own animator. One set to
    // another animator would change a bob that nobody sees.
    EXPECT_EQ(scene.game->bobbing, bob);
    auto* sprint = scene.world.findObjectOfType<Sprint>(true);
    ASSERT_TRUE(sprint);
    EXPECT_EQ(sprint->cameraController, bob) << "running does not reach the head bob";

    EXPECT_LT(scene.bobOver(30), 0.005f) << "standing still bobs";
    Input& input = Input::of(scene.world);
    input.keyDown(Key::W);
    const float walking = scene.bobOver(60);
    EXPECT_GT(walking, 0.03f) << "walking does not bob the view";
    sprint->onDown();
    const float running = scene.bobOver(60);
    EXPECT_GT(running, walking) << "running bobs no harder than walking";
    sprint->onUp();
    input.keyUp(Key::W);
    // The result is dropped on purpose: these 30 frames let the walk die down before the player
    // hides.
    scene.bobOver(30);

    scene.game->HidePlayer();
    EXPECT_EQ(bob->speed(), 0) << "the bob runs on while hidden";
    // The walk key is pressed again so that the view is still because of hiding, not for lack of
    // input.
    input.keyDown(Key::W);
    EXPECT_LT(scene.bobOver(60), 0.005f) << "the view bobs while hidden";
}

// HidePlayer works as a toggle: the first call goes in and the second comes out. The text and the
// button picture are checked after each, the first time one frame after the call and the second
// time once the move has ended.
TEST(PlayFeedback, HidingShowsTheOverlayTextAndTheComeOutPicture) {
    ShippedScene scene;
    ASSERT_TRUE(scene.game && scene.game->hideBtn && scene.game->HideText && scene.game->hideMode);
    GameManager& game = *scene.game;
    ASSERT_TRUE(game.hide && game.unHide) << "the hide button has no pictures";
    EXPECT_GT(game.hide->width(), 0);
    EXPECT_NE(game.hide, game.unHide);
    EXPECT_EQ(game.hideBtn->sprite, game.hide) << "the button starts without its hide picture";
    EXPECT_FALSE(game.HideText->object().activeInHierarchy());

    game.HidePlayer();
    scene.world.step();
    EXPECT_TRUE(game.HideText->object().activeInHierarchy()) << "the hiding text is not shown";
    EXPECT_EQ(game.HideText->text, "Enemy is around so be careful");
    EXPECT_EQ(game.hideBtn->sprite, game.unHide);

    // Waits for the move to finish, at most 600 frames, so a glide that never ends fails the
    // assertion below instead of hanging. The second call is made only after ActionCompleted is
    // set.
    for (int i = 0; i < 600 && !game.ActionCompleted; ++i)
        scene.world.step();
    ASSERT_TRUE(game.ActionCompleted) << "the glide in never ended";
    game.HidePlayer();
    for (int i = 0; i < 600 && !game.ActionCompleted; ++i)
        scene.world.step();
    EXPECT_FALSE(game.HideText->object().activeInHierarchy()) << "the hiding text stays after";
    EXPECT_EQ(game.hideBtn->sprite, game.hide);
}

TEST(PlayFeedback, AHitShakesTheViewUnderTheOverlayUntilTheFailPanel) {
    ShippedScene scene;
    ASSERT_TRUE(scene.hud && scene.hud->hitOverlay && scene.camera);
    SceneObject& overlay = *scene.hud->hitOverlay;
    EXPECT_FALSE(overlay.activeInHierarchy());
    EXPECT_TRUE(overlay.getComponent<Image>()) << "the hit overlay draws nothing";

    // The resting rotation is taken before the hit, as the shake is measured against it.
    const Quat before = scene.camera->transform().localRotation();
    scene.hud->ShowHitOverlay();
    float shaken = 0;
    for (int i = 0; i < 30; ++i) {
        scene.world.step();
        // The inverse of the resting rotation times the current one leaves just the turn added by
        // the shake, which is zero at rest. The largest value is kept because a shake can pass
        // back through rest on the last frame.
        shaken =
            std::max(shaken, glm::length(eulerFromQuat(glm::inverse(before) *
                                                       scene.camera->transform().localRotation())));
    }
    EXPECT_TRUE(overlay.activeInHierarchy());
    EXPECT_GT(shaken, 0.5f) << "the view does not shake";

    scene.hud->LevelFailed(0.5f);
    // The panel is not expected at once, so 120 frames run before it is checked.
    for (int i = 0; i < 120; ++i)
        scene.world.step();
    EXPECT_TRUE(scene.hud->LevelFailScreen->activeSelf());
    // activeSelf is used so that the overlay itself must be switched off; being hidden by an
    // inactive parent would not pass.
    EXPECT_FALSE(overlay.activeSelf()) << "the fail panel opens under the hit overlay";
}

// The neighbour's head turn finds what it turns when it starts: his body's animator, its head
// bone and the player's camera holder.
TEST(PlayFeedback, TheNeighboursHeadTurnFindsItsHeadAndTarget) {
    ShippedScene scene;
    auto* face = scene.world.findObjectOfType<MoveFace>();
    auto* controller = scene.world.findObjectOfType<NeighbourController>();
    ASSERT_TRUE(face && controller) << "no neighbour in play";
    EXPECT_EQ(face->animator, controller->EnemyAnimator);
    ASSERT_TRUE(face->animator);
    ASSERT_NE(face->face, nullptr) << "no head bone";
    // The face field is a part of the bone's object, so its owner is compared with the object the
    // animator returns for "Head".
    EXPECT_EQ(&face->face->object(), face->animator->bone("Head"));
    SceneObject* holder = scene.world.findWithTag("PlayerCam");
    ASSERT_TRUE(holder);
    // The target is the transform of the object tagged PlayerCam, which is looked up by a
    // different tag from the MainCamera used for the bob.
    EXPECT_EQ(face->target, &holder->transform());
}

}  // namespace
