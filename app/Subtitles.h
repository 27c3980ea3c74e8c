#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Component.h"
#include "engine/data/Description.h"

namespace engine {
class AudioClip;
class Text;
}  // namespace engine

/// The HUD's subtitle line: while subtitles are on (the player's setting; by default while the
/// master volume is 0), a clip of `clips` that starts, from any source or at a point, shows the
/// words of the same place in `lines` in `text`, whose object is shown while that voice plays.
class Subtitles : public engine::Component {
public:
    engine::Text* text = nullptr;
    std::vector<std::shared_ptr<const engine::AudioClip>> clips;
    std::vector<std::string> lines;

    void onEnable() override;
    void onDisable() override;
    void update() override;
    /// The line shown, or empty.
    const std::string& shown() const { return shown_; }

    void check(engine::ReadContext& ctx);
    static void describe(engine::Description<Subtitles>& d);

private:
    void started(const engine::AudioClip& clip, engine::VoiceId voice);
    void hide();

    uint32_t listener_ = 0;
    engine::VoiceId voice_ = 0;
    std::string shown_;
};
