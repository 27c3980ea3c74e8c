#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/Description.h"

namespace engine {
class SceneObject;
}

/// A highlighted pair of footprints that steps along a trail: every `delay` seconds it takes
/// the place of the next pair (raised a little so it shows above it), back to the first pair
/// after the last. Each pair has its left print as child 0 and its right print as child 1.
class FootprintsBlinking : public engine::Component {
public:
    static constexpr float kLift = 0.02f;

    std::vector<engine::SceneObject*> footprints;
    engine::SceneObject* highlightedFootstep = nullptr;
    float delay = 0.2f;

    void onEnable() override;

    /// The index of the pair the highlight takes next.
    int nextPair() const { return i_; }

    static void describe(engine::Description<FootprintsBlinking>& d);

private:
    engine::Routine Blinking();
    void step();
    void check(engine::ReadContext& ctx);

    int i_ = 0;
};
