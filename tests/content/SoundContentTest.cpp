// The shipped sounds: every clip a component of a scene, level or template names exists, loads
// and can be heard.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/SoundManager.h"
#include "core/Constant.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "player/HUD.h"
#include "support/ShippedGame.h"

namespace {

// Finds the sound clips that the content names and checks that each loads and is loud enough, then
// checks how muting treats the live sources. The JSON walk goes from folders to objects to
// component fields and collects a list of clip uses, which the first test loads straight from disk
// without a world. The other tests run the shipped game, mute it through the HUD or the pause
// panel and compare which sources play before, during and after.
const std::filesystem::path kContent = std::filesystem::path(TIPTOE_SOURCE_DIR) / "content";
// Quieter than this at its loudest is a clip nobody hears: a placeholder or a broken render.
constexpr double kQuietestPeakDb = -30;

// One entry is kept per mention, not per clip, so a broken file named in three places is reported
// three times, each with its own location.
struct ClipUse {
    std::string where;  // file, object path, component and field
    std::string clip;   // content-relative path
};

// The length check comes first so that the subtraction cannot wrap. The name must have something
// before the extension: "a.wav" passes, while ".wav" alone does not. The comparison is
// case-sensitive.
bool isClipPath(const nlohmann::json& value) {
    if (!value.is_string()) return false;
    const std::string& s = value.get_ref<const std::string&>();
    return s.size() > 4 && s.compare(s.size() - 4, 4, ".wav") == 0;
}

// The member `key` of a JSON object, or null.
const nlohmann::json* member(const nlohmann::json& object, const char* key) {
    // The lookup on a value that is not an object also ends in null, so callers need no type check
    // first. The pointer refers into the given JSON and is valid only as long as that document
    // lives.
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// Looks at strings and at arrays of strings directly in the fields, and does not descend into
// nested objects. For a field clips holding ["a.wav", 3], one use is recorded, at "field
// 'clips'[0]".
void collectFields(const nlohmann::json& fields, const std::string& where,
                   std::vector<ClipUse>& out) {
    for (const auto& [field, value] : fields.items()) {
        const std::string at = where + ", field '" + field + "'";
        if (isClipPath(value)) out.push_back({at, value.get<std::string>()});
        if (value.is_array())
            for (size_t i = 0; i < value.size(); ++i)
                if (isClipPath(value[i]))
                    out.push_back(
                        {at + "[" + std::to_string(i) + "]", value[i].get<std::string>()});
    }
}

// Adds the clips of one object, of its template overrides and then of its children by recursion.
// The incoming path is empty or ends in a slash, so child AlertIndicator under HUD becomes
// "HUD/AlertIndicator".
void collectObject(const nlohmann::json& object, const std::string& file, const std::string& path,
                   std::vector<ClipUse>& out) {
    const auto* name = member(object, "name");
    const std::string at =
        path + (name && name->is_string() ? name->get<std::string>() : std::string("(unnamed)"));
    if (const auto* components = member(object, "components"); components && components->is_array())
        for (const auto& component : *components) {
            // A component without a readable type is still searched; it appears as "?" in the
            // location.
            const auto* type = member(component, "type");
            collectFields(component,
                          file + ": object '" + at + "', component " +
                              (type && type->is_string() ? type->get<std::string>() : "?"),
                          out);
        }
    // Overrides of a template instance: { "<path>": { "components": { "<Type>": {...} } } }.
    if (const auto* overrides = member(object, "overrides"); overrides && overrides->is_object())
        for (const auto& [target, change] : overrides->items())
            if (const auto* changed = member(change, "components"); changed && changed->is_object())
                for (const auto& [type, fields] : changed->items())
                    collectFields(fields,
                                  file + ": object '" + at + "', override '" + target +
                                      "', component " + type,
                                  out);
    if (const auto* children = member(object, "children"); children && children->is_array())
        for (const auto& child : *children)
            collectObject(child, file, at + "/", out);
}

std::vector<ClipUse> clipsNamedByContent() {
    std::vector<ClipUse> out;
    for (const char* folder : {"scenes", "levels", "prefabs"}) {
        // A missing folder is skipped because the directory iterator would throw on it.
        if (!std::filesystem::is_directory(kContent / folder)) continue;
        for (const auto& entry : std::filesystem::directory_iterator(kContent / folder)) {
            if (entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path());
            // With exceptions turned off, a bad file comes back as a discarded value. It is
            // reported by name and the remaining files are still read.
            const auto doc = nlohmann::json::parse(in, nullptr, false);
            const std::string file = std::string(folder) + "/" + entry.path().filename().string();
            if (doc.is_discarded()) {
                ADD_FAILURE() << file << ": not JSON";
                continue;
            }
            // A document with an objects list is walked root by root; without one, the document
            // itself is taken as the root object.
            if (doc.contains("objects"))
                for (const auto& object : doc["objects"])
                    collectObject(object, file, "", out);
            else
                collectObject(doc, file, "", out);
        }
    }
    return out;
}

// Gives the loudest sample relative to 16-bit full scale: a peak of 16384 is about -6 dB, and the
// -30 dB limit lies near a peak of 1036. Complete silence returns -200, because the logarithm of
// zero is minus infinity.
double peakDb(const engine::AudioClip& clip) {
    int peak = 0;
    // Samples are widened to int before abs, so the lowest one, -32768, gives 32768 instead of
    // overflowing.
    for (int16_t s : clip.samples())
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak == 0 ? -200.0 : 20 * std::log10(peak / 32768.0);
}

}  // namespace

TEST(SoundContent, EveryClipNamedExistsAndIsHeard) {
    const auto uses = clipsNamedByContent();
    // Guards against a walk that finds nothing, in which case the loop below would pass without
    // checking a clip.
    ASSERT_GE(uses.size(), 20u) << "the shipped scene and levels name their sounds";
    for (const auto& use : uses) {
        std::string error;
        const auto clip = engine::AudioClip::loadAsset(kContent / use.clip, error);
        if (!clip) {
            // A clip that fails to load is recorded and skipped, so one run lists all the bad
            // ones.
            ADD_FAILURE() << use.clip << " (named by " << use.where << "): " << error;
            continue;
        }
        EXPECT_GT(clip->frames(), 0u) << use.clip << " (named by " << use.where << ") is empty";
        EXPECT_GT(peakDb(*clip), kQuietestPeakDb)
            << use.clip << " (named by " << use.where << ") is silent: its peak is "
            << peakDb(*clip) << " dBFS";
    }
}

// Muting the scene (pause and result panels) must leave the effects source playable: it sits on
// the sound manager's own object, the one the mute switches back on.
TEST(SoundContent, EffectsPlayWhileTheSceneIsMuted) {
    ShippedGame game;
    ASSERT_EQ(game.error, "");
    engine::World& world = game.world;
    auto* hud = world.findObjectOfType<HUD>();
    auto* sounds = world.findObjectOfType<SoundManager>();
    engine::SceneObject* background = world.findWithTag(Constant::TAG::BG_SOUND);
    ASSERT_TRUE(hud && sounds && sounds->efxSource && background);
    auto* loop = background->getComponent<engine::AudioSource>();
    // The loop must be playing first, or its silence after the mute would prove nothing.
    ASSERT_TRUE(loop && loop->isPlaying()) << "the background loop plays from the start";

    hud->DisableSounds();
    EXPECT_FALSE(loop->isPlaying());
    // The click is requested after the mute, so it tests starting a new sound rather than keeping
    // an old one alive.
    sounds->PlaySound(SoundManager::SoundEfect::CLICK);
    EXPECT_TRUE(sounds->efxSource->isPlaying())
        << "the effects source on '" << sounds->efxSource->object().path() << "' stays muted";

    hud->EnableSounds();
    EXPECT_TRUE(loop->isPlaying()) << "unmuting starts the background loop again";
}

namespace {

// Pausing mutes the shipped scene and resuming brings back what was playing, and nothing the
// game had switched off before the pause: the loops of walking, hiding and the alert, and the
// chase music before any chase.
TEST(SoundContent, ResumeBringsBackOnlyWhatThePauseSilenced) {
    ShippedGame game;
    ASSERT_EQ(game.error, "");
    engine::World& world = game.world;
    world.runFrames(2);
    auto* hud = world.findObjectOfType<HUD>();
    ASSERT_TRUE(hud && hud->PauseScreen);

    // Pairs the source's object path with the wording used in failure messages.
    struct Off {
        const char* what;
        const char* path;  // object path of the source
    };
    const Off off[] = {
        {"the walking loop while standing", "Player"},
        {"the heartbeat while not hidden", "HUD"},
        {"the alert beep with no alert", "HUD/AlertIndicator"},
        {"the chase music with no chase", "Neighbour/ChaseMusic"},
        {"the breathing", "Player/Breath"},
    };
    // Filled in the same order as off, so an index into one names the entry in the other when the
    // results are checked.
    std::vector<engine::AudioSource*> offSources;
    for (const Off& o : off) {
        engine::SceneObject* object = game.find(o.path);
        ASSERT_TRUE(object) << o.path;
        auto* source = object->getComponent<engine::AudioSource>();
        ASSERT_TRUE(source) << o.path;
        // Silence before the pause is a precondition: a source already playing here would rightly
        // return on resume.
        ASSERT_FALSE(source->isPlaying()) << o.what << " plays before the pause";
        offSources.push_back(source);
    }
    engine::SceneObject* background = world.findWithTag(Constant::TAG::BG_SOUND);
    ASSERT_TRUE(background);
    auto* ambience = background->getComponent<engine::AudioSource>();
    ASSERT_TRUE(ambience && ambience->isPlaying()) << "the ambience plays before the pause";

    hud->OnPausePressed();
    world.step();
    EXPECT_FALSE(ambience->isPlaying()) << "the pause silences the ambience";

    // Resuming is done by switching the pause panel off, so bringing the sounds back must follow
    // from the panel closing.
    hud->PauseScreen->setActive(false);
    world.step();
    EXPECT_TRUE(ambience->isPlaying()) << "resuming plays the ambience again";
    for (size_t i = 0; i < offSources.size(); ++i) {
        SCOPED_TRACE(off[i].what);
        EXPECT_FALSE(offSources[i]->isPlaying()) << "plays after the resume";
    }
}

}  // namespace
