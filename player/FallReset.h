#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Description.h"

/// Puts the player back on his start mark if he ever falls below the level. The mark is where
/// he stands in his first frame, after the level spawner has placed him.
class FallReset : public engine::Component {
public:
    /// Height below which he counts as fallen out of the level.
    float lowestY = -10;

    void update() override;

    static void describe(engine::Description<FallReset>& d);

private:
    bool marked_ = false;
    engine::Vec3 startPosition_{0};
    engine::Quat startRotation_{1, 0, 0, 0};
};
