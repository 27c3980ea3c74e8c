/*
 * Walks the replay's counted runs with two cursors, run_ for the entry and inRun_ for the frame
 * within it, and sets up input and screen size before stepping the world. played_ goes up before
 * that step, so a component updating inside it can match reactions to the current frame.
 */
#include "tools/replay/ReplayPlayer.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Input.h"
#include "engine/ui/UiSystem.h"
#include "tools/replay/ReplayStaging.h"

void ReplayPlayer::attach(engine::World& world) {
    engine::Input::of(world).setPlayback(true);
}

bool ReplayPlayer::step(engine::World& world) {
    // With a count of 3, inRun_ 0, 1 and 2 play and 3 moves on; a run of count 0 is passed over.
    while (run_ < replay_.frames.size() && inRun_ >= replay_.frames[run_].count) {
        ++run_;
        inRun_ = 0;
    }
    if (run_ >= replay_.frames.size()) return false;
    const ReplayFile::Frame& f = replay_.frames[run_];
    if (inRun_ == 0 || f.everyFrame) engine::Input::of(world).replay(f.events);
    auto& ui = world.system<engine::UiSystem>();
    if (ui.screenSize() != f.screen) {
        ui.setScreenSize(f.screen);
        world.system<engine::RenderSystem>().setScreenSize(f.screen);
    }
    ++inRun_;
    ++played_;
    world.step(f.dt);
    return true;
}

void ReplayPlayer::stageOn(engine::SceneObject& o) {
    o.addComponent<ReplayStaging>().replay = this;
}

const ReplayFile::Reaction* ReplayPlayer::nextReaction() {
    const auto& all = replay_.reactions;
    while (reaction_ < all.size() && all[reaction_].frame < played_)
        ++reaction_;
    // Several reactions may share a frame, so callers ask until they get null.
    if (reaction_ < all.size() && all[reaction_].frame == played_) return &all[reaction_++];
    return nullptr;
}
