#pragma once
#include "engine/core/Component.h"
#include "engine/data/Description.h"

namespace engine {
class SceneObject;
}

/// The advertising consent screen: either answer shows `load` and, 3 seconds later, runs
/// "waitting", which does nothing. The answer is neither stored nor passed on.
class Gdpr : public engine::Component {
public:
    engine::SceneObject* load = nullptr;

    static constexpr float kWait = 3;

    void Personalized();
    void NotPersonalized();
    void waitting() {}

    static void describe(engine::Description<Gdpr>& d);

private:
    void answered();
};
