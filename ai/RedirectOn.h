#pragma once
#include "engine/core/Component.h"
#include "engine/data/Description.h"

/// The gift-box hand-over: once enabled it shows a pointing hint and turns the player's view to
/// `Point`; when the player walks into its volume he loses control, his view turns to `GiftBox`
/// and the neighbour is moved to `targetObj`, switched on with him. Happens once: the
/// component's object then switches itself off.
class RedirectOn : public engine::Component {
public:
    engine::SceneObject* handUI = nullptr;
    engine::SceneObject* targetObj = nullptr;
    engine::SceneObject* Point = nullptr;
    engine::SceneObject* GiftBox = nullptr;

    void onEnable() override;
    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::Description<RedirectOn>& d);

private:
    /// Turns the object tagged "PlayerCam" toward `target` over 1 s (world space, ease-out).
    void turnPlayerView(const engine::SceneObject* target) const;
};
