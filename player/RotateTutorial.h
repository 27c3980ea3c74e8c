#pragma once
#include "engine/core/Component.h"
#include "engine/data/Description.h"

namespace engine {
class SceneObject;
}

/// The swipe step's end, on an object with a renderer: the first time any camera sees it, the
/// hint advances, the swipe prompt goes, `Target` comes on and the swipe step (this object's
/// parent) goes off for good. Walking and looking up and down stay frozen; the lesson that
/// `Target` starts gives them back.
class RotateTutorial : public engine::Component {
public:
    engine::SceneObject* Target = nullptr;
    engine::SceneObject* rotateTutorialUI = nullptr;

    void onBecameVisible() override;

    static void describe(engine::Description<RotateTutorial>& d);

private:
    bool done_ = false;
};
