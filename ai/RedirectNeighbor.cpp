/*
 * Feeds a list of waypoints one by one into the neighbour's patrol. Enabling schedules CallChild,
 * which restarts the single routine; the place in the list is kept in count_, outside the routine,
 * so it survives the restart.
 */
#include "ai/RedirectNeighbor.h"

#include "ai/WayPoint.h"
#include "ai/WayPointMovement.h"
#include "core/Constant.h"
#include "engine/core/World.h"

void RedirectNeighbor::onEnable() {
    invoke("CallChild", StartRedirectTime);
}

void RedirectNeighbor::CallChild() {
    // Enabled again mid-way: one routine carries on from the entry it had reached, never two
    // counting side by side.
    stopRoutine("StartRedirect");
    startRoutine(StartRedirect(), "StartRedirect");
}

engine::Routine RedirectNeighbor::StartRedirect() {
    while (count_ < static_cast<int>(RedirectPositions.size())) {
        WayPoint* point = RedirectPositions[static_cast<size_t>(count_)];
        // Looked up anew for each entry. If he is absent, the entry still arms its volume and uses
        // up its time.
        engine::SceneObject* him = world().findWithTag(Constant::TAG::ENEMY);
        if (auto* patrol = him ? him->getComponent<WayPointMovement>() : nullptr)
            patrol->RedirectPath(point);
        if (point) point->setVolumeEnabled(true);
        co_await wait(PosChangeTime);
        // Advances only after the wait, so a routine stopped during it sends the same entry again.
        ++count_;
    }
}

void RedirectNeighbor::describe(engine::Description<RedirectNeighbor>& d) {
    d.field("RedirectPositions", &RedirectNeighbor::RedirectPositions)
        .field("PosChangeTime", &RedirectNeighbor::PosChangeTime)
        .field("StartRedirectTime", &RedirectNeighbor::StartRedirectTime)
        .op("CallChild", &RedirectNeighbor::CallChild)
        .routine("StartRedirect", &RedirectNeighbor::StartRedirect);
}
