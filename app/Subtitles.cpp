/*
 * Shows the line paired with a starting clip and hides it once that voice stops. Enabling
 * registers started with the audio system and disabling removes it; in between, update polls the
 * voice kept in voice_, where 0 means no line is up.
 */
#include "app/Subtitles.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/data/ReadContext.h"
#include "engine/services/SettingsService.h"
#include "engine/ui/Text.h"

void Subtitles::onEnable() {
    listener_ = world().system<engine::AudioSystem>().addStartListener(
        [this](const engine::AudioClip& clip, engine::VoiceId voice) { started(clip, voice); });
    hide();
}

void Subtitles::onDisable() {
    // The registered lambda captures this, so it must not outlive the component.
    world().system<engine::AudioSystem>().removeStartListener(listener_);
    listener_ = 0;
    hide();
}

void Subtitles::started(const engine::AudioClip& clip, engine::VoiceId voice) {
    if (!world().system<engine::SettingsService>().settings().subtitlesShown()) return;
    // Clips match by address, and the first match wins: a clip listed twice shows its earlier
    // line.
    for (size_t i = 0; i < clips.size() && i < lines.size(); ++i) {
        if (clips[i].get() != &clip) continue;
        // A newer match takes over, so the earlier voice ending no longer hides the text.
        voice_ = voice;
        shown_ = lines[i];
        if (text) {
            text->setText(shown_);
            text->object().setActive(true);
        }
        return;
    }
}

void Subtitles::update() {
    if (voice_ && !world().system<engine::AudioSystem>().backend().isPlaying(voice_)) hide();
}

void Subtitles::hide() {
    voice_ = 0;
    shown_.clear();
    if (text) text->object().setActive(false);
}

void Subtitles::check(engine::ReadContext& ctx) {
    if (clips.size() != lines.size())
        ctx.error("clips and lines must be as many (" + std::to_string(clips.size()) + " clips, " +
                  std::to_string(lines.size()) + " lines)");
}

void Subtitles::describe(engine::Description<Subtitles>& d) {
    d.field("text", &Subtitles::text)
        .field("clips", &Subtitles::clips)
        .field("lines", &Subtitles::lines)
        .validate(&Subtitles::check);
}
