/*
 * Follows a level as it is played and reports each change as a line stamped with game time. Every
 * late update starts with followScene, which forgets the old scene's objects before the other
 * checks look anything up. Doors, tools, yells, redirections, rats and results are checked with or
 * without a neighbour; the rest needs a NeighbourController. The checks keep the last value seen,
 * in maps keyed by object where there are many. Animation events report through a callback
 * instead, sharing propChanges with watchEvents so that a prop change is told by one of them only.
 */
#include "tools/bot/NeighbourWatch.h"

#include <algorithm>
#include <cstdio>

#include "ai/AlertComponent.h"
#include "ai/AlertIndicator.h"
#include "ai/LevelEnd.h"
#include "ai/NeighbourController.h"
#include "ai/RedirectRats.h"
#include "ai/RedirectToMe.h"
#include "ai/WayPointMovement.h"
#include "app/LevelComplete.h"
#include "core/Constant.h"
#include "core/LevelSpawner.h"
#include "core/PreferenceManager.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/data/EnumNames.h"
#include "engine/nav/NavAgent.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "player/AssistantText.h"
#include "player/HUD.h"
#include "world/Interactable.h"
#include "world/NeighborAnimationEvents.h"
#include "world/ToolPlacer.h"

namespace {
// Game seconds after a catch that his attack takes to play out.
constexpr double kAfterCatch = 1.0;
}  // namespace

void NeighbourWatch::say(const std::string& text) const {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "t=%.2f ", world().time().time());
    if (report) report(stamp + text);
}

// Takes the smallest camera depth among the corners of the neighbour's mesh boxes that touch the
// view. A box is roomier than the mesh inside it, so the result can be nearer than the visible
// body. It is -1 when there is no main camera or no enabled mesh is in view.
float NeighbourWatch::nearestBodyDepth(const engine::SceneObject& neighbour) const {
    engine::Camera* eye = engine::Camera::main(world());
    if (!eye) return -1;
    const engine::Mat4 view = eye->viewMatrix();
    // Any screen shape: a box in view at one aspect near enough is at the game's 16:9.
    const engine::Frustum frustum =
        engine::Frustum::fromViewProjection(eye->projectionMatrix(16.0f / 9.0f) * view);
    float nearest = -1;
    for (const auto* mesh : neighbour.getComponentsInChildren<engine::MeshRenderer>()) {
        if (!mesh->enabled()) continue;
        const engine::BoundingBox& box = mesh->worldBounds();
        if (!frustum.intersects(box)) continue;
        for (int corner = 0; corner < 8; ++corner) {
            // The three bits of the number choose max or min on each axis: corner 5, binary 101,
            // is max x, min y, max z.
            const engine::Vec3 p{corner & 1 ? box.max.x : box.min.x,
                                 corner & 2 ? box.max.y : box.min.y,
                                 corner & 4 ? box.max.z : box.min.z};
            const float depth = (view * engine::Vec4(p, 1)).z;
            // A negative value means no corner has been taken yet. Corners behind the eye are
            // clamped to 0, so a box reaching past the camera counts as touching it and cannot be
            // mistaken for the -1 of "not in view".
            if (nearest < 0 || depth < nearest) nearest = std::max(depth, 0.0f);
        }
    }
    return nearest;
}

void NeighbourWatch::watchDoors() {
    auto* hud = world().findObjectOfType<HUD>();
    auto shown = [](const engine::SceneObject* o) { return o && o->activeInHierarchy(); };
    // While the remembered state is negative the store is read whatever the doors do, which gets
    // the first value reported.
    bool changed = doorTutorialState_ < 0;
    // Speaks only when the value flips, and marks the call as changed so that the store is read
    // further down.
    auto follow = [&](bool now, bool& was, const char* on, const char* off) {
        if (now == was) return;
        was = now;
        changed = true;
        say(now ? on : off);
    };
    // Only a scale of exactly 0 is a stop; slow motion is told apart in lateUpdate.
    const bool stopped = world().time().timeScale() == 0;
    follow(stopped, stopped_, "game: time stopped", "game: time runs again");
    if (hud) {
        follow(shown(hud->DoorOpenTutorialPanel), doorTutorial_, "hud: door tutorial shown",
               "hud: door tutorial closed");
        follow(shown(hud->doorOpenBtn), doorOpenBtn_, "hud: open button shown",
               "hud: open button hidden");
        follow(shown(hud->doorCloseBtn), doorCloseBtn_, "hud: close button shown",
               "hud: close button hidden");
    }
    // The store is read only when something at a door changed, not every frame.
    if (!changed) return;
    const int state = PreferenceManager::getDoortutorialWatchedStatus(world());
    if (state == doorTutorialState_) return;
    doorTutorialState_ = state;
    say("game: stored door tutorial state " + std::to_string(state));
}

void NeighbourWatch::watchTools() {
    for (Interactable* tool : world().findObjectsOfType<Interactable>(true)) {
        if (!tool->mObject) continue;
        const bool places = dynamic_cast<ToolPlacer*>(tool) != nullptr;
        // A placer is done when its object is active, any other tool when its object is inactive.
        // Comparing the two flags covers both: true with true is placed, false with false is
        // collected.
        const bool done = places == tool->mObject->activeSelf();
        auto [it, fresh] = toolDone_.emplace(tool, done);
        // The first sight of a tool only records it, so one that is already done by then gives no
        // line. A tool that becomes undone is stored silently and can be reported again later.
        if (fresh || it->second == done) continue;
        it->second = done;
        if (done) say((places ? "player: placed " : "player: collected ") + tool->mObject->name());
    }
}

void NeighbourWatch::watchYells() {
    // A level end's line has started when its source has a voice it did not have before.
    for (LevelEnd* end : world().findObjectsOfType<LevelEnd>(true)) {
        if (!end->dialogue) continue;
        const auto voice = end->dialogue->voiceId();
        auto [it, fresh] = yellVoice_.emplace(end, voice);
        if (fresh || it->second == voice) continue;
        it->second = voice;
        if (voice) say("neighbour: yells at the prank (" + end->object().path() + ")");
    }
    for (RedirectToMe* call : world().findObjectsOfType<RedirectToMe>(true))
        for (engine::AudioSource* sound : call->soundsToPlay) {
            if (!sound) continue;
            const auto voice = sound->voiceId();
            // The map is shared with the level ends above, but the key here is the audio source,
            // so each sound of a redirection is followed on its own. A source listed by two
            // redirections gives one line, since the second finds the voice already stored.
            auto [it, fresh] = yellVoice_.emplace(sound, voice);
            if (fresh || it->second == voice) continue;
            it->second = voice;
            if (voice) say("neighbour: yells at the prank (" + sound->object().path() + ")");
        }
}

void NeighbourWatch::watchRedirections() {
    for (RedirectToMe* call : world().findObjectsOfType<RedirectToMe>(true)) {
        // 0 is a redirection that is not active, 1 one still waiting for him to arrive, 2 one he
        // has reached.
        const int state = !call->isActiveAndEnabled() ? 0 : call->waiting() ? 1 : 2;
        // Unlike the other maps, a new entry starts from 0 and not from the present state, so a
        // redirection that is already active when first seen is still reported. A return to 0 is
        // stored without a line, which lets the next call be told again.
        auto [it, fresh] = redirect_.emplace(call, 0);
        if (!fresh && it->second == state) continue;
        if (fresh && state == 0) continue;
        it->second = state;
        const std::string where = call->object().path();
        if (state == 1) say("neighbour: called off his route to " + where);
        if (state == 2) {
            const engine::Vec3 at = call->neighbourController
                                        ? call->neighbourController->transform().position()
                                        : engine::Vec3(0);
            const float facing = call->neighbourController
                                     ? call->neighbourController->transform().eulerAngles().y
                                     : 0;
            char buf[200];
            std::snprintf(
                buf, sizeof buf,
                "neighbour: reached %s, on his mark at (%.2f, %.2f) facing %.1f, reaction %s",
                where.c_str(), at.x, at.z, facing, engine::enumName(call->animationOnReach));
            say(buf);
            // Looked at only in the update that first sees his arrival; a camera switched on later
            // gives no line here.
            if (call->endCinematicCamera && call->endCinematicCamera->activeSelf())
                say("game: end camera on (" + call->endCinematicCamera->path() + ")");
        }
    }
    // The object a redirection hides some time after his arrival (the gift on the table as the
    // box shows in his hands).
    for (RedirectToMe* call : world().findObjectsOfType<RedirectToMe>(true)) {
        if (!call->ObjectToHide) continue;
        const bool hidden = !call->ObjectToHide->activeSelf();
        auto [it, fresh] = redirectHid_.emplace(call, hidden);
        // An object already hidden when first seen is only recorded, and being shown again is
        // stored without a line.
        if (fresh || it->second == hidden) continue;
        it->second = hidden;
        if (hidden) say("game: " + call->ObjectToHide->path() + " hidden");
    }
}

void NeighbourWatch::watchRats() {
    for (RedirectRats* run : world().findObjectsOfType<RedirectRats>(true))
        for (engine::SceneObject* rat : run->Rats) {
            auto* animator = rat ? rat->getComponent<engine::Animator>() : nullptr;
            // An inactive rat keeps its last stored value and is compared again once it is active.
            if (!animator || !rat->activeInHierarchy()) continue;
            const bool runs = animator->getInteger("State") == 1;
            // New rats are taken as standing, so one first seen running is reported while one at
            // rest stays silent.
            auto [it, fresh] = ratRuns_.emplace(rat, false);
            if (it->second == runs) continue;
            it->second = runs;
            const engine::Vec3 at = rat->transform().position();
            char buf[120];
            std::snprintf(buf, sizeof buf, "game: %s %s (%.2f, %.2f)", rat->name().c_str(),
                          runs ? "runs from" : "stops at", at.x, at.z);
            say(buf);
        }
}

// Compares the props, the skin and the time scale with what the previous call saw and returns the
// differences joined by commas, or an empty string. Each call also becomes the base for the next,
// so a difference is handed out once, to whichever caller comes first.
std::string NeighbourWatch::propChanges(bool timeScale) {
    std::string changes;
    auto add = [&](const std::string& text) { changes += (changes.empty() ? "" : ", ") + text; };
    if (props_) {
        const NeighborAnimationEvents& e = *props_;
        std::vector<const engine::SceneObject*> props = {
            e.giftBoxLifted, e.giftBoxToOpen, e.giftBoxCap, e.Glove,      e.matchBox,  e.matchStick,
            e.crabR,         e.crabL,         e.powder,     e.plant,      e.GunR,      e.GunL,
            e.BlackFace,     e.Shampo,        e.Stars,      e.LPurpleDye, e.RPurpleDye};
        // The closed lid and the flame are the first children of theirs.
        for (const engine::SceneObject* o : {e.giftBoxToOpen, e.matchStick})
            if (o && o->childCount() > 0) props.push_back(&o->child(0));
        for (const engine::SceneObject* o : props) {
            if (!o) continue;
            const bool shown = o->activeSelf();
            // The first sight of a prop sets its base without a line; after that only a flip of
            // its own active flag counts, whatever its parents do.
            auto [it, fresh] = propShown_.emplace(o, shown);
            if (fresh || it->second == shown) continue;
            it->second = shown;
            add(o->name() + (shown ? " shown" : " hidden"));
        }
        const auto* mesh =
            e.NeighborMat ? e.NeighborMat->getComponent<engine::MeshRenderer>() : nullptr;
        const std::string skin =
            mesh && mesh->material() ? mesh->material()->assetPath() : std::string();
        if (skin != skin_) {
            // An empty skin_ means none has been recorded yet, so the first material is stored as
            // the base and not told as a change.
            if (!skin_.empty()) add("skin " + skin);
            skin_ = skin;
        }
    }
    const float scale = world().time().timeScale();
    if (scale != timeScale_) {
        timeScale_ = scale;
        // The new scale is stored even for a caller that does not want it. Otherwise a later event
        // would be credited with a change of speed that came before it.
        if (!timeScale) return changes;
        char buf[40];
        std::snprintf(buf, sizeof buf, "time scale %.2f", scale);
        add(buf);
    }
    return changes;
}

// Credits the event with everything that differs since the last look at the props, which is at the
// latest the previous update's call in watchEvents.
void NeighbourWatch::reportEvent(const std::string& op) {
    const std::string changes = propChanges(true);
    say("neighbour: event " + op + " → " + (changes.empty() ? "nothing switched" : changes));
}

void NeighbourWatch::watchEvents(NeighbourController& controller) {
    engine::Animator* animator = controller.EnemyAnimator;
    // Runs once for each animator met, and again after a scene load because followScene clears
    // hooked_. The callback set below keeps a pointer to this watch, so the watch must live as
    // long as the animator can fire events.
    if (animator && animator != hooked_) {
        hooked_ = animator;
        engine::SceneObject& receiver =
            animator->eventReceiver ? *animator->eventReceiver : animator->object();
        // The props are looked up on the object that receives the animation events, which is the
        // animator's own object unless a receiver is set. If it has none, props_ is null and
        // propChanges looks at the time scale alone.
        props_ = receiver.getComponent<NeighborAnimationEvents>();
        propShown_.clear();
        skin_.clear();
        // Fills the emptied records with the present state and drops the result, so that the props
        // he starts with are not reported as changes. It has to come after props_ is set.
        propChanges(false);
        // Footsteps are not part of the story the timeline tells.
        animator->eventFired = [this](const engine::AnimationData::ClipEvent& event) {
            if (event.op != "playFootStepSound") reportEvent(event.op);
        };
    }
    // What changed outside his events (his face waking with a new state) is reported as such;
    // the time scale has its own lines.
    const std::string changes = propChanges(false);
    if (!changes.empty()) say("neighbour: " + changes);
}

void NeighbourWatch::followScene() {
    auto& scenes = world().system<engine::SceneManager>();
    if (scenes.sceneLoads() == sceneLoads_) return;
    sceneLoads_ = scenes.sceneLoads();
    // Everything watched belonged to the old scene.
    seen_ = alert_ = found_ = hidden_ = slow_ = ended_ = alertShown_ = stopped_ = false;
    doorTutorial_ = doorOpenBtn_ = doorCloseBtn_ = hitShown_ = winPanel_ = typed_ = false;
    // The patrol is taken to be running at the start, so one that begins disabled is reported as
    // suspended.
    patrolOn_ = true;
    // -2 also differs from -1, so the first waypoint index of the scene is reported even if it is
    // -1.
    heading_ = settledAt_ = -2;
    // The door tutorial state is the store's, not the scene's: it is reported when it changes.
    caughtAt_ = onSpotSince_ = -1;
    nearestSinceCatch_ = 0;
    // The maps are keyed by object, and an object of the new scene could lie at the address of an
    // old one and inherit its record.
    toolDone_.clear();
    yellVoice_.clear();
    redirect_.clear();
    redirectHid_.clear();
    ratRuns_.clear();
    hooked_ = nullptr;
    props_ = nullptr;
    std::string line = "game: scene " + scenes.currentSceneName();
    // The replay request is the one the old scene left for this load (the spawner has used it
    // by now); the stored level is what a load without one builds.
    if (world().findObjectOfType<LevelSpawner>())
        line += " level " + std::to_string(LevelSpawner::currentLevel) + " (replay request " +
                std::to_string(replayRequest_) + ", stored level " +
                std::to_string(PreferenceManager::getCurrentLevel(world())) + ")";
    say(line);
}

// Reports the level complete panel, then waits for the description of the next level to stand in
// it. The progress is read from the store only at the moment the panel appears.
void NeighbourWatch::watchResults() {
    auto* hud = world().findObjectOfType<HUD>();
    engine::SceneObject* panel = hud ? hud->LevelWinScreen : nullptr;
    const bool shown = panel && panel->activeInHierarchy();
    if (shown != winPanel_) {
        winPanel_ = shown;
        if (shown) {
            say("hud: level complete panel shown");
            // The panel saves the won level's progress as it opens.
            char buf[96];
            std::snprintf(buf, sizeof buf, "game: stored level locking index %d, current level %d",
                          PreferenceManager::getLevelLockingIndex(world()),
                          PreferenceManager::getCurrentLevel(world()));
            say(buf);
        }
    }
    // Next types the next level's description before the gameplay scene loads again.
    auto* complete = panel ? panel->getComponent<LevelComplete>() : nullptr;
    if (typed_ || !complete || !complete->DescText) return;
    const std::string* next = AssistantText::levelDescription(Constant::CurrLevel + 1);
    // The whole text must match, so a description still being typed does not count. With no
    // description for the next level there is nothing to wait for.
    if (!next || complete->DescText->text != *next) return;
    typed_ = true;
    say("hud: typed the next level's description \"" + *next + "\"");
}

void NeighbourWatch::lateUpdate() {
    followScene();
    // Has to stay below followScene: in the update that notices a load, followScene still needs
    // the request as it stood in the update before.
    replayRequest_ = Constant::ReplayLevel;
    watchDoors();
    watchTools();
    watchYells();
    watchRedirections();
    watchRats();
    watchResults();
    auto* controller = world().findObjectOfType<NeighbourController>();
    if (!controller) return;
    watchEvents(*controller);
    auto* patrol = controller->object().getComponent<WayPointMovement>();
    auto* alert = controller->object().getComponent<AlertComponent>();

    if (patrol) {
        if (patrol->nextLocation != heading_) {
            heading_ = patrol->nextLocation;
            const auto& route = patrol->wayPointsData;
            // The index may lie outside the route or point to an empty entry; the line then gives
            // the number without a name.
            const bool known =
                heading_ >= 0 && heading_ < static_cast<int>(route.size()) && route[heading_];
            say("neighbour: heading to waypoint " + std::to_string(heading_) +
                (known ? " (" + route[heading_]->object().name() + ")" : ""));
        }
        if (patrol->enabled() != patrolOn_) {
            patrolOn_ = patrol->enabled();
            say(patrolOn_ ? "neighbour: patrol resumed" : "neighbour: patrol suspended");
        }
    }
    // Settled means staying within 0.7 of the waypoint, measured on the ground, for one unbroken
    // game second. If he comes into range at t=10.0 and is still there at t=11.0 the line is
    // given; stepping out at t=10.6 starts the wait afresh. settledAt_ then keeps it from
    // repeating while he has the same heading.
    if (patrol && patrol->Obj && heading_ >= 0 &&
        heading_ < static_cast<int>(patrol->wayPointsData.size()) &&
        patrol->wayPointsData[heading_] && settledAt_ != heading_) {
        const engine::Transform& spot = patrol->wayPointsData[heading_]->transform();
        const engine::Vec3 d = spot.position() - controller->transform().position();
        const double now = world().time().time();
        if (glm::length(engine::Vec2(d.x, d.z)) > 0.7f) {
            onSpotSince_ = -1;
        } else if (onSpotSince_ < 0) {
            onSpotSince_ = now;
        } else if (now - onSpotSince_ >= 1.0) {
            settledAt_ = heading_;
            char buf[128];
            std::snprintf(
                buf, sizeof buf,
                "neighbour: settled at waypoint %s, body facing %.1f, waypoint facing %.1f",
                spot.object().name().c_str(), patrol->Obj->transform().eulerAngles().y,
                spot.eulerAngles().y);
            say(buf);
        }
    }
    if (auto* hud = world().findObjectOfType<HUD>(); hud && hud->AlertObj && hud->AlertObj->msg) {
        // The message blinks: its first showing in a chase is reported.
        const bool shown = hud->AlertObj->msg->activeSelf();
        if (shown && !alertShown_) say("hud: alert message shown");
        if (shown) alertShown_ = true;
        // Cleared only when the message is off and the chase is over, so the dark phases of the
        // blinking do not count as an end. alert_ is still the value of the previous update here,
        // as it is refreshed further down.
        if (!shown && !alert_) alertShown_ = false;
    }
    if (auto* hud = world().findObjectOfType<HUD>(); hud && hud->hitOverlay) {
        const bool hit = hud->hitOverlay->activeSelf();
        if (hit != hitShown_) say(hit ? "hud: hit overlay shown" : "hud: hit overlay gone");
        hitShown_ = hit;
    }
    if (alert && alert->foundPlayer != found_) {
        found_ = alert->foundPlayer;
        say(found_ ? "neighbour: sees the player" : "neighbour: lost sight of the player");
    }
    if (controller->isAlert != alert_) {
        alert_ = controller->isAlert;
        // The catch ends the chase too, but stops his agent; giving up leaves it running.
        const bool caught = controller->NavAgent && !controller->NavAgent->enabled();
        say(alert_   ? "neighbour: alert, chasing"
            : caught ? "neighbour: caught the player"
                     : "neighbour: gave up the chase, player escaped");
        // A disabled agent alone is no catch; the alert must have ended in this same update. The
        // catch time and the first depth are taken here, and the blocks below carry on from them.
        if (caught && !alert_) {
            caughtAt_ = world().time().time();
            nearestSinceCatch_ = nearestBodyDepth(controller->object());
            if (engine::Camera* eye = engine::Camera::main(world())) {
                const engine::Vec3 d =
                    eye->transform().position() - controller->transform().position();
                char buf[160];
                std::snprintf(buf, sizeof buf,
                              "neighbour: catch at %.2f m from the player's eye, his body %.2f m "
                              "in front of the camera (near plane %.2f m)",
                              glm::length(engine::Vec2(d.x, d.z)), nearestSinceCatch_,
                              eye->nearClip());
                say(buf);
            }
        }
    }
    // A second after the catch, how close his body has come to the player's eye, and how near
    // the camera his attack brought it.
    if (caughtAt_ >= 0) {
        const float depth = nearestBodyDepth(controller->object());
        // Keeps the smallest depth since the catch. A -1 means his body was out of view: it never
        // replaces a real depth, and a stored -1 gives way to the first real one. Depths of -1,
        // 1.20, 0.85 and 0.95 end as 0.85.
        if (depth >= 0 && (nearestSinceCatch_ < 0 || depth < nearestSinceCatch_))
            nearestSinceCatch_ = depth;
    }
    // Comes after the depth has been updated, so this last update still counts. Resetting
    // caughtAt_ ends the measuring and keeps the line to one per catch. The wait is in game time,
    // so at a time scale of 0.5 it lasts two real seconds.
    if (caughtAt_ >= 0 && world().time().time() >= caughtAt_ + kAfterCatch) {
        caughtAt_ = -1;
        if (engine::Camera* eye = engine::Camera::main(world())) {
            const engine::Vec3 d = eye->transform().position() - controller->transform().position();
            char buf[160];
            std::snprintf(buf, sizeof buf,
                          "neighbour: stands %.2f m from the player's eye, his body no nearer "
                          "than %.2f m in front of the camera",
                          glm::length(engine::Vec2(d.x, d.z)), nearestSinceCatch_);
            say(buf);
        }
    }
    if (AlertComponent::hidePlayer != hidden_) {
        hidden_ = AlertComponent::hidePlayer;
        say(hidden_ ? "player: hidden" : "player: out of hiding");
    }
    // A scale of 0.3 is slow, 0.5 and 1 are not. 0 is left out because watchDoors reports a full
    // stop.
    const bool slow = world().time().timeScale() < 0.5f && world().time().timeScale() > 0;
    if (slow != slow_) {
        slow_ = slow;
        say(slow_ ? "game: slow motion" : "game: normal speed");
    }
    // ended_ is cleared only by followScene, so a scene gives one result line however long the
    // flag stays set.
    if (Constant::LevelWinFailDone && !ended_) {
        ended_ = true;
        auto* hud = world().findObjectOfType<HUD>();
        say(hud && hud->isLevelWon ? "game: level won" : "game: level lost, caught");
    }
}
