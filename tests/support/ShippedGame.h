#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Constant.h"
#include "core/LevelData.h"
#include "core/LevelSpawner.h"
#include "engine/data/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "player/HUD.h"
#include "support/FailedRunReplays.h"
#include "support/GameWorld.h"
#include "tools/replay/ReplayRecorder.h"

/// The shipped gameplay scene with level `level` built and one frame run, as the menu starts it:
/// in story mode, or the survival episode's patrol with `survival`; `seed`, when given, seeds the
/// world's random numbers before anything is built. `error` says what did not load.
///
/// The run is recorded as a replay (its start, each frame's time step, screen and input); when
/// the test fails, the replay is written to failed-runs/ of the folder the test runs in (the
/// build tree; TIPTOE_KEEP_DIR elsewhere), named by the test, and its path and the command
/// that plays it are printed (FailedRunReplays). What a test changes in the game
/// directly, not through input, is not in a replay: it is noted in the file and in the message,
/// which then says the replay differs from that frame on. Between frames the fixture sees the
/// player or the neighbour moved or turned, the view turned, objects made, destroyed or
/// switched on or off and the time scale set; `changedDirectly` notes any other change.
class ShippedGame {
public:
    static constexpr float kDt = 1.0f / 60;

    GameWorld world;
    std::string error;

    explicit ShippedGame(int level = 1, bool survival = false,
                         std::optional<uint32_t> seed = std::nullopt)
        : recorder_(startOf(level, survival, seed)) {
        world.assets().setRoot(contentDir());
        Constant::ReplayLevel = level;
        Constant::survivalMode = survival;
        if (seed) world.random().seed(*seed);
        std::string problem;
        if (recorder_.attach(world, problem)) {
            recorder_.note("the run of the test " + FailedRunReplays::testName() +
                           ", as the shipped-game fixture drove it");
            // At each frame's handover, what changed since the last one ended; then a look at
            // this one's end.
            recorder_.setFrameObserver([this](uint64_t) {
                noteChangesSinceLastFrame();
                world.atFrameEnd([this] {
                    look(seen_);
                    haveSeen_ = true;
                });
            });
        }
        const engine::SceneLoader loader(world);
        auto built = loader.buildScene("scenes/GamePlay.json");
        if (!built.ok()) {
            error = built.error;
            return;
        }
        loader.adopt(std::move(built));
        world.step(kDt);
        spawner_ = world.findObjectOfType<LevelSpawner>();
        if (!spawner_ || !spawner_->builtLevel())
            error = "level " + std::to_string(level) + " was not built";
    }

    ~ShippedGame() {
        // What the test changed after the last frame, too.
        noteChangesSinceLastFrame();
        recorder_.finish();
        FailedRunReplays::instance().keep(recorder_.text(), firstDirect_);
    }
    ShippedGame(const ShippedGame&) = delete;
    ShippedGame& operator=(const ShippedGame&) = delete;

    /// Notes that the test changes the game directly, not through input, after the frames run
    /// so far (`what`: "the player placed at the door"); a replay of the run differs from there.
    void changedDirectly(const std::string& what) {
        const std::string after = "after frame " + std::to_string(recorder_.frames());
        recorder_.note(after + " the test changed the game directly, not through input: " + what +
                       "; the replay differs from here");
        if (!firstDirect_) firstDirect_ = after + " (" + what + ")";
    }
    /// Keeps a reaction of the neighbour a bot staged in the frame being played (a bot's
    /// `reacted`), which a replay stages again at that frame.
    void recordReaction(const std::string& state) { recorder_.react(state); }
    /// The run so far as a replay file's text.
    std::string replayText() const { return recorder_.text(); }

    LevelSpawner* spawner() const { return spawner_; }
    LevelData* level() const { return spawner_ ? spawner_->builtLevel() : nullptr; }
    /// The built level's child at `path` ("Props/GiftBox"), or null.
    engine::SceneObject* inLevel(const std::string& path) const {
        return level() ? level()->object().findChild(path) : nullptr;
    }
    engine::SceneObject* neighbour() const { return world.find("Neighbour"); }
    HUD* hud() const { return world.findObjectOfType<HUD>(); }
    /// The object at `path` below a root object ("HUD/Assistant/Panel/SkipButton"), or null.
    engine::SceneObject* find(const std::string& path) const {
        const size_t slash = path.find('/');
        engine::SceneObject* root = world.find(path.substr(0, slash));
        if (!root || slash == std::string::npos) return root;
        return root->findChild(path.substr(slash + 1));
    }

    void seconds(float s) {
        for (int i = 0; i < static_cast<int>(s / kDt + 0.5f); ++i)
            world.step(kDt);
    }
    /// A finger down and up on the centre of the button's rectangle on screen, a frame each;
    /// false when there is no such object or it has no rectangle.
    bool tapButton(const std::string& path) {
        engine::SceneObject* o = find(path);
        return o && tapButton(*o);
    }
    bool tapButton(const engine::SceneObject& o) {
        auto* rect = o.getComponent<engine::RectTransform>();
        if (!rect) return false;
        const engine::Vec2 at = rect->screenRect().center();
        engine::Input::of(world).touchDown(7, at);
        world.step(kDt);
        engine::Input::of(world).touchUp(7, at);
        world.step(kDt);
        return true;
    }
    /// Skips the assistant's opening talk.
    bool skipAssistant() { return tapButton("HUD/Assistant/Panel/SkipButton"); }

private:
    static std::filesystem::path contentDir() {
        return std::filesystem::path(TIPTOE_SOURCE_DIR) / "content";
    }
    static ReplayFile::Start startOf(int level, bool survival, std::optional<uint32_t> seed) {
        ReplayFile::Start s;
        s.seed = seed.value_or(1);  // a world's random numbers start from seed 1
        s.level = level;
        s.survival = survival;
        s.contentDir = contentDir().lexically_normal().string();
        return s;
    }
    /// What a direct change between frames would show in: taken at each frame's end, compared
    /// at the next frame's start.
    struct Seen {
        int loads = 0;
        float timeScale = 1;
        /// Every live object, in creation order, and whether it is switched on.
        std::vector<std::pair<const engine::SceneObject*, bool>> objects;
        const engine::SceneObject* player = nullptr;
        engine::Vec3 playerAt{0};
        engine::Quat playerFacing{1, 0, 0, 0};
        engine::Quat eyeFacing{1, 0, 0, 0};
        const engine::SceneObject* him = nullptr;
        engine::Vec3 himAt{0};
        engine::Quat himFacing{1, 0, 0, 0};
    };
    /// Looks at the world in one pass over its objects (into `s`, whose room is reused: this
    /// runs twice a frame).
    void look(Seen& s) {
        s.loads = world.system<engine::SceneManager>().sceneLoads();
        s.timeScale = world.time().timeScale();
        s.objects.clear();
        s.player = s.him = nullptr;
        const engine::SceneObject* eye = nullptr;
        // The first active one of each tag, as findWithTag finds it.
        for (const engine::SceneObject* o : world.liveObjects()) {
            if (!o) continue;
            s.objects.emplace_back(o, o->activeSelf());
            if (!o->activeInHierarchy()) continue;
            const std::string& tag = o->tag();
            if (!s.player && tag == Constant::TAG::PLAYER) s.player = o;
            if (!eye && tag == Constant::TAG::PLAYER_CAM) eye = o;
            if (!s.him && tag == Constant::TAG::ENEMY) s.him = o;
        }
        if (s.player) {
            s.playerAt = s.player->transform().position();
            s.playerFacing = s.player->transform().rotation();
        }
        s.eyeFacing = eye ? eye->transform().rotation() : engine::Quat(1, 0, 0, 0);
        if (s.him) {
            s.himAt = s.him->transform().position();
            s.himFacing = s.him->transform().rotation();
        }
    }
    static std::string at(const engine::Vec3& v) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
        return buf;
    }
    /// The first object switched on or off (named: it is live now), or made or destroyed.
    static std::string objectsChanged(const Seen& was, const Seen& now) {
        size_t i = 0;
        while (i < was.objects.size() && i < now.objects.size() && was.objects[i] == now.objects[i])
            ++i;
        if (was.objects.size() == now.objects.size() &&
            was.objects[i].first == now.objects[i].first)
            return now.objects[i].first->path() +
                   (now.objects[i].second ? " switched on" : " switched off") +
                   (std::equal(now.objects.begin() + i + 1, now.objects.end(),
                               was.objects.begin() + i + 1)
                        ? ""
                        : ", and more objects switched on or off");
        return "objects made or destroyed";
    }
    /// Notes what changed since the last frame's end (a scene the game loaded at that end is no
    /// change of the test's).
    void noteChangesSinceLastFrame() {
        if (haveSeen_) {
            look(now_);
            const Seen& now = now_;
            const Seen& was = seen_;
            std::string what;
            auto add = [&what](const std::string& part) {
                what += (what.empty() ? "" : ", ") + part;
            };
            if (now.loads == was.loads) {
                if (now.player == was.player && now.player) {
                    if (now.playerAt != was.playerAt)
                        add("the player moved from " + at(was.playerAt) + " to " +
                            at(now.playerAt));
                    if (now.playerFacing != was.playerFacing) add("the player turned");
                }
                if (now.eyeFacing != was.eyeFacing) add("the view turned");
                if (now.him == was.him && now.him) {
                    if (now.himAt != was.himAt)
                        add("the neighbour moved from " + at(was.himAt) + " to " + at(now.himAt));
                    if (now.himFacing != was.himFacing) add("the neighbour turned");
                }
                if (now.objects != was.objects) add(objectsChanged(was, now));
                if (now.timeScale != was.timeScale)
                    add("the time scale set to " + ReplayFile::number(now.timeScale));
            }
            if (!what.empty()) changedDirectly(what);
        }
    }

    LevelSpawner* spawner_ = nullptr;
    /// After the world: it stops recording while the world is there.
    ReplayRecorder recorder_;
    std::optional<std::string> firstDirect_;
    /// The world as the last frame left it, and as the test hands it to the next.
    Seen seen_, now_;
    bool haveSeen_ = false;
};
