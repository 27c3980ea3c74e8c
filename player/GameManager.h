#pragma once
#include <map>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Description.h"
#include "engine/data/EnumNames.h"

namespace engine {
class Animator;
class AudioSource;
class Image;
class Sprite;
class Text;
}  // namespace engine
class AlertComponent;
class SoundManager;

/// Owns hiding and the key inventory. The hide button toggles between gliding the camera
/// holder into the last hiding place reported (freezing the player and silencing the
/// neighbour's search) and gliding it back (giving the controls back). The hidden flag itself
/// is AlertComponent::hidePlayer, which the neighbour's vision and chase read.
class GameManager : public engine::Component {
public:
    enum class GameState : int { HIDE = 0, UNHIDE = 1 };

    engine::SceneObject* player = nullptr;
    engine::SceneObject* neighbor = nullptr;
    /// Found at start: the parent of the object tagged "MainCamera".
    engine::SceneObject* camObject = nullptr;
    /// Found at start: the object tagged "HUD".
    engine::SceneObject* HUD = nullptr;
    /// Found at start: the first sound manager.
    SoundManager* soundMgr = nullptr;
    engine::Image* hideBtn = nullptr;
    std::shared_ptr<const engine::Sprite> hide;
    std::shared_ptr<const engine::Sprite> unHide;
    engine::SceneObject* joyStick = nullptr;
    engine::Text* HideText = nullptr;
    engine::SceneObject* hideMode = nullptr;
    engine::AudioSource* bgSound = nullptr;
    engine::Animator* bobbing = nullptr;
    engine::Vec3 movingPosition{0};
    engine::Vec3 previousPosition{0};
    /// No camera glide is in progress.
    bool ActionCompleted = true;
    /// From hiding until the glide back has ended.
    bool clicked = false;
    GameState currentGameState = GameState::HIDE;
    GameState previousGameState = GameState::HIDE;
    std::map<int, bool> DoorKeys;

    void start() override;
    /// Moves the camera holder one step of the glide in progress.
    void update() override;

    /// The hide button: hides, or unhides when hidden; ignored during a glide.
    void HidePlayer();
    /// The hiding place the next hide glides into.
    void GetPosition(engine::Vec3 position);
    bool hasKey(int keyId) const;
    /// A key already held stays as it is.
    void AddKeyToInventory(int keyId);
    /// Sets the hide state directly: no glide, no speeds, no sounds.
    void ChangeState(GameState state);
    GameState GetCurrentGameState() const { return currentGameState; }
    GameState GetPreviousGameState() const { return previousGameState; }
    void SetPreviousGameState(GameState state) { previousGameState = state; }

    static void describe(engine::Description<GameManager>& d);

private:
    void hideNow();
    void unhideNow();
    void showButton(const std::shared_ptr<const engine::Sprite>& sprite);
    void setHudAudio(bool on);
    void setCamCollider(bool on);
    void setPlayerSpeed(float speed);
    AlertComponent* neighbourAlert() const;
    void logHiddenFlag();
};

template <>
struct engine::EnumNames<GameManager::GameState> {
    using E = GameManager::GameState;
    static constexpr const char* typeName = "GameState";
    static constexpr EnumEntry<E> entries[] = {{E::HIDE, "HIDE"}, {E::UNHIDE, "UNHIDE"}};
};
