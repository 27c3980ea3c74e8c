/*
 * Carries out the script's commands in order by feeding touches and keys to the engine's input. On
 * a frame, update() first catches up with a scene load, lifts the last tap and key, then gives the
 * current command to begin() and, if that starts something lasting, to step() until it reports the
 * end. Commands that are done at once lead straight on to the next in the same frame. The finger
 * flags and last positions are shared by these methods, so that whatever went down can be lifted
 * where it was.
 */
#include "tools/bot/ScriptedPlayer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#include "core/Constant.h"
#include "engine/core/World.h"
#include "engine/data/EnumNames.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Input.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "player/Controller3DExample.h"
#include "tools/bot/NeighbourReaction.h"

namespace {

// How near the target, on the ground plane, counts as having arrived.
constexpr float kArrived = 0.35f;

// An object without a RectTransform gives the screen's origin, not an error.
engine::Vec2 screenCentre(const engine::SceneObject& o) {
    if (auto* rect = o.getComponent<engine::RectTransform>()) return rect->screenRect().center();
    return {0, 0};
}

}  // namespace

// The stamp is game time while the script's waits run on unscaled time, so in slow motion a
// two-second wait moves the stamp by less than two.
void ScriptedPlayer::say(const std::string& text) const {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "t=%.2f ", world().time().time());
    if (report) report(stamp + text);
}

engine::SceneObject* ScriptedPlayer::findButton(const std::string& name) const {
    return world().find(name);
}

// The recorder is told only after the staging worked; with no neighbour the command is reported
// and the script goes on.
void ScriptedPlayer::react(const std::string& stateName) {
    if (!NeighbourReaction::stage(world(), player, stateName)) {
        say("bot: no neighbour to react");
        return;
    }
    // Staged, not input: a recording of the run keeps it to stage it again at this frame.
    if (reacted) reacted(stateName);
    say("bot: he reacts with " + stateName);
}

void ScriptedPlayer::followScene() {
    const int loads = world().system<engine::SceneManager>().sceneLoads();
    // The count starts at 0, so a player assigned from outside stays until the load count differs
    // from that.
    if (loads == sceneLoads_) return;
    sceneLoads_ = loads;
    engine::Input& input = engine::Input::of(world());
    releaseFingers();
    if (tapDown_) input.touchUp(kTap, tapAt_);
    tapDown_ = false;
    // -1 stands for no key, which leaves 0 usable as a key value.
    if (keyDown_ >= 0) input.keyUp(static_cast<engine::Key>(keyDown_));
    keyDown_ = -1;
    player = world().findWithTag(Constant::TAG::PLAYER);
}

// The command in progress is not dropped by a scene load: a walk puts its stick finger down again
// and heads for the same coordinates with the new player.
void ScriptedPlayer::update() {
    followScene();
    engine::Input& input = engine::Input::of(world());
    // A tap is put down in one frame and lifted here in a later one, so the game gets to see it
    // held in between. Keys work the same way.
    if (tapDown_) {
        input.touchUp(kTap, tapAt_);
        tapDown_ = false;
    }
    if (keyDown_ >= 0) {
        input.keyUp(static_cast<engine::Key>(keyDown_));
        keyDown_ = -1;
    }
    const auto& commands = script_.commands();
    while (true) {
        if (!active_) {
            if (next_ >= commands.size()) return;
            // Set before begin(), as step() measures waits, swipes and the walking limit from this
            // moment.
            startedAt_ = world().time().unscaledTime();
            active_ = true;
            // False from begin() means there is nothing to continue, either because the command is
            // complete or because it could not start; both move on to the next.
            if (!begin(commands[next_])) {
                active_ = false;
                ++next_;
                continue;
            }
        }
        // An unfinished command keeps its fingers down until the next frame; a finished one lifts
        // them before its successor begins.
        if (!step(commands[next_])) return;
        releaseFingers();
        active_ = false;
        ++next_;
    }
}

// Starts a command. Returns true if step() has to carry it on over the coming frames.
bool ScriptedPlayer::begin(const BotScript::Command& c) {
    using Kind = BotScript::Kind;
    switch (c.kind) {
        case Kind::Say:
            say("bot: " + c.text);
            return false;
        case Kind::Tap: {
            engine::SceneObject* button = findButton(c.text);
            if (!button || !button->activeInHierarchy()) {
                say("bot: no active button named " + c.text);
                return false;
            }
            tapAt_ = screenCentre(*button);
            engine::Input::of(world()).touchDown(kTap, tapAt_);
            tapDown_ = true;
            say("bot: tap " + c.text);
            return false;
        }
        case Kind::Key: {
            engine::Key key{};
            engine::enumFromName(c.text, key);
            engine::Input::of(world()).keyDown(key);
            keyDown_ = static_cast<int>(key);
            say("bot: key " + c.text);
            return false;
        }
        case Kind::Walk:
        case Kind::Run: {
            char buf[64];
            std::snprintf(buf, sizeof buf, "bot: %s to (%.1f, %.1f)",
                          c.kind == Kind::Walk ? "walk" : "run", c.x, c.z);
            say(buf);
            if (c.kind == Kind::Run)
                if (engine::SceneObject* sprint = findButton("SprintButton")) {
                    // The sprint finger stays down beside the stick's for the whole run. Without
                    // such a button the run goes ahead at walking pace.
                    sprintAt_ = screenCentre(*sprint);
                    engine::Input::of(world()).touchDown(kSprint, sprintAt_);
                    sprintDown_ = true;
                }
            return true;
        }
        case Kind::Pose: {
            engine::Camera* camera = engine::Camera::main(world());
            if (!camera) {
                say("bot: no camera");
                return false;
            }
            const engine::Vec3 p = camera->transform().position();
            const engine::Vec3 f = camera->transform().forward();
            // Heading in degrees from +z towards +x: a forward of (0, 0, 1) gives 0 and (1, 0, 0)
            // gives 90.
            const double yaw = std::atan2(f.x, f.z) * 180 / 3.14159265358979;
            char buf[96];
            std::snprintf(buf, sizeof buf, "bot: eye at (%.2f, %.2f, %.2f) looking %.1f", p.x, p.y,
                          p.z, yaw);
            say(buf);
            if (engine::SceneObject* him = world().findWithTag(Constant::TAG::ENEMY)) {
                const engine::Vec3 n = him->transform().position();
                std::snprintf(buf, sizeof buf, "bot: neighbour at (%.2f, %.2f, %.2f)", n.x, n.y,
                              n.z);
                say(buf);
            }
            return false;
        }
        case Kind::Look:
        case Kind::Swipe: {
            // A look is a swipe on the object named LookArea; for both, x and z hold the drag's
            // screen offset, not a place in the world.
            const std::string name = c.kind == Kind::Look ? "LookArea" : c.text;
            engine::SceneObject* area = findButton(name);
            if (!area || !area->activeInHierarchy()) {
                say("bot: no active button named " + name);
                return false;
            }
            lookFrom_ = lookAt_ = screenCentre(*area);
            engine::Input::of(world()).touchDown(kLook, lookFrom_);
            lookDown_ = true;
            char buf[64];
            std::snprintf(buf, sizeof buf, "(%.0f, %.0f)", c.x, c.z);
            say(c.kind == Kind::Look ? std::string("bot: look ") + buf
                                     : "bot: swipe " + name + " " + buf);
            return true;
        }
        case Kind::React:
            react(c.text);
            return false;
        case Kind::UntilScene:
            say("bot: until scene " + c.text);
            return true;
        case Kind::Wait:
            return true;
    }
    return false;
}

bool ScriptedPlayer::step(const BotScript::Command& c) {
    const double elapsed = world().time().unscaledTime() - startedAt_;
    if (c.kind == BotScript::Kind::Wait) return elapsed >= c.seconds;
    if (c.kind == BotScript::Kind::UntilScene) {
        // Checked before sleeping, so if the scene is already current the command ends in the
        // frame it began. There is no time limit.
        if (world().system<engine::SceneManager>().currentSceneName() == c.text) return true;
        // Headless frames take next to no time: let a background build catch up.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return false;
    }
    if (c.kind == BotScript::Kind::Look || c.kind == BotScript::Kind::Swipe) {
        // Share of the drag done so far, capped at 1 so that a late frame does not overshoot. A 2
        // second drag of (200, 0) is at f = 0.25 after half a second, 50 to the right of its
        // start.
        const float f = static_cast<float>(std::min(elapsed / c.seconds, 1.0));
        lookAt_ = lookFrom_ + engine::Vec2(c.x, c.z) * f;
        engine::Input::of(world()).touchMove(kLook, lookAt_);
        return elapsed >= c.seconds;
    }
    // From here on the command is a walk or a run.
    if (!player) return true;

    const engine::Vec3 at = player->transform().position();
    // Height is left out, so a target on another floor counts as reached from right above or below
    // it.
    engine::Vec3 to{c.x - at.x, 0, c.z - at.z};
    const float distance = glm::length(to);
    // Ending here also keeps the later division by distance away from zero.
    if (distance < kArrived) return true;
    // A lesson (or the game's end) holds the player still: the walk ends there, saying where,
    // and the script goes on with what the game asks for, such as a tap.
    if (const auto* movement = player->getComponent<Controller3DExample>();
        movement && (movement->movementSpeed <= 0 || !movement->isActive)) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "bot: walk ended at (%.1f, %.1f), the player is held still",
                      at.x, at.z);
        say(buf);
        return true;
    }
    // Real seconds since the command began; a blocked walk must not hold up the rest of the
    // script.
    if (elapsed > 60) {
        say("bot: gave up walking, stuck");
        return true;
    }
    auto* stick = world().findObjectOfType<engine::Joystick>();
    engine::Camera* camera = engine::Camera::main(world());
    if (!stick || !camera) {
        say("bot: no joystick or camera to walk with");
        return true;
    }
    // The joystick's up is the camera's forward on the ground.
    engine::Vec3 forward = camera->transform().forward();
    forward.y = 0;
    // A camera looking straight up or down has no direction on the ground, and normalizing a zero
    // vector would give NaN; +z stands in.
    if (glm::length(forward) < 1e-4f) forward = {0, 0, 1};
    forward = glm::normalize(forward);
    const engine::Vec3 right{forward.z, 0, -forward.x};
    to /= distance;
    // The world direction in the camera's terms. With forward (1, 0, 0), right is (0, 0, -1): a
    // target towards +x gives (0, 1), stick up, and one towards +z gives (-1, 0), stick left.
    const engine::Vec2 local{glm::dot(to, right), glm::dot(to, forward)};
    const auto* rect = stick->object().getComponent<engine::RectTransform>();
    const engine::Vec2 centre = screenCentre(stick->object());
    // Nine tenths of the stick's radius in screen units: radius 100 at scale 2 gives 180.
    const float reach = rect ? 0.9f * stick->radius * rect->screenScale().x : 50.0f;
    engine::Input& input = engine::Input::of(world());
    // The finger lands on the centre once, then is moved on later frames, so the push follows the
    // player's position and the camera's turning.
    if (!stickDown_) {
        input.touchDown(kStick, centre);
        stickDown_ = true;
    }
    stickAt_ = centre + local * reach;
    input.touchMove(kStick, stickAt_);
    return false;
}

// Lifts the held fingers at their last positions. Clearing the flags makes a repeated call
// harmless; the tap and key are lifted elsewhere.
void ScriptedPlayer::releaseFingers() {
    engine::Input& input = engine::Input::of(world());
    if (stickDown_) input.touchUp(kStick, stickAt_);
    if (sprintDown_) input.touchUp(kSprint, sprintAt_);
    if (lookDown_) input.touchUp(kLook, lookAt_);
    stickDown_ = sprintDown_ = lookDown_ = false;
}
