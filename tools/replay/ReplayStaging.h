#pragma once
#include "engine/core/Component.h"

class ReplayPlayer;

/// Stages a replay's reactions of the neighbour in the frames they were staged in, from its
/// update, as the recorded bot did from its own: it stands on the replay's stand-in for the
/// bot's hidden object, first, where the bot stood.
class ReplayStaging : public engine::Component {
public:
    ReplayPlayer* replay = nullptr;
    void update() override;
};
