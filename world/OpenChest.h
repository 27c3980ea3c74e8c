#pragma once
#include "engine/core/Component.h"
#include "engine/data/Description.h"

/// A chest whose lid opens from a bound button. With a crowbar configured it opens only once
/// the tool `KeyToChest` has been picked up: the crowbar shows levering for 1.5 s (scaled), then
/// the lid swings up and the key inside shows.
class OpenChest : public engine::Component {
public:
    /// The key inside, shown when the lid opens.
    engine::SceneObject* Key = nullptr;
    engine::SceneObject* cover = nullptr;
    /// The tool shown levering the lid; may be empty (no tool needed).
    engine::SceneObject* Crowbar = nullptr;
    /// The tool lying in the house; collecting it deactivates it.
    engine::SceneObject* KeyToChest = nullptr;

    void OpenChestCover();
    void OpenCover();

    static void describe(engine::Description<OpenChest>& d);
};
