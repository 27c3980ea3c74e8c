#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/Description.h"

class WayPoint;

/// Sends the neighbour to each of `RedirectPositions` in turn, the first `StartRedirectTime`
/// seconds after it is enabled and the next ones `PosChangeTime` seconds apart, whether or not
/// he reached the one before; at each he behaves as at any waypoint of his route.
class RedirectNeighbor : public engine::Component {
public:
    std::vector<WayPoint*> RedirectPositions;
    float PosChangeTime = 15;
    float StartRedirectTime = 0;

    void onEnable() override;
    /// Starts the redirection routine (reached by delayed call).
    void CallChild();
    engine::Routine StartRedirect();
    /// The next entry of `RedirectPositions` to use.
    int next() const { return count_; }

    static void describe(engine::Description<RedirectNeighbor>& d);

private:
    // Never reset: enabling again carries on with the entries not yet used.
    int count_ = 0;
};
