#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Description.h"
#include "engine/tween/Tween.h"

namespace engine {
class AudioClip;
class Text;
}  // namespace engine

/// The hint bar: steps through the running level's hints, one per completed step, shaking the
/// bar and blinking the hint icon when the hint changes. The position in the list is the shared
/// counter Constant::HintCount, which the level spawner resets for each level.
class HintManager : public engine::Component {
public:
    engine::Text* HintText = nullptr;
    engine::SceneObject* Hintbar = nullptr;
    /// The blinking icon's two states; onIcon also carries the dialogue audio and an animator.
    engine::SceneObject* onIcon = nullptr;
    engine::SceneObject* offIcon = nullptr;
    bool shouldAssignHintsManually = false;
    std::vector<std::string> customisedHints;
    std::vector<std::string> HintArr;
    /// The hint on show, kept also without a text widget (headless runs and previews read it).
    std::string shownHint;

    void start() override;
    void onDisable() override;

    /// Shows the bar, takes the level's hints and shows the hint at Constant::HintCount.
    void ShowHint(std::vector<std::string> hints);
    /// Shows the next hint, or "Good Job!" once the hints are used up.
    void UpdateHint();
    /// Dialogue is not played through the hint bar; callers may still hand it clips.
    void PlayDialogue(const std::shared_ptr<const engine::AudioClip>& clip);
    /// Animation event of the hint icon: stops the icon's animator.
    void AnimatorOFF();
    /// The blink: 24 flips of 0.09 s between the plain and the lit icon, ending lit and yellow.
    engine::Routine ChangeHint();

    static void describe(engine::Description<HintManager>& d);

private:
    void shakeHintbar();

    engine::Tween barShake_;
    engine::Vec2 barRest_{0};
};
