#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/scene/SceneLoadOperation.h"

namespace engine {

/// Loads named scenes (content files, by default "scenes/<Name>.json"). Get it with
/// world.system<SceneManager>(). Every change of scene happens at the end of a frame, on the
/// main thread: the roots not marked to survive loads are destroyed, then the new scene's
/// roots are adopted at once. A scene that fails to load is not applied: the old one stays and
/// the loader's message goes to the world's log.
class SceneManager final : public WorldSystem {
public:
    explicit SceneManager(World& world);
    /// Waits for background builds still running and frees what they built.
    ~SceneManager() override;

    void beginFrame(float unscaledDt) override;

    std::string scenePath(const std::string& name) const;

    /// Builds and switches to the scene at the end of this frame (a later call in the same
    /// frame wins). It supersedes background loads that have not activated yet.
    void loadScene(const std::string& name);
    /// The same with a scene already built by this world's loader, for a caller that had to
    /// build it to see whether it builds (a reload from disk): it is not built a second time.
    void loadBuiltScene(const std::string& name, SceneLoader::Result&& built);
    /// Starts building the scene on a worker thread now. Once built and allowed, it activates
    /// at a frame end; background loads activate in the order they were started, so one held
    /// back also holds back those after it. The registry must not change while it runs.
    std::shared_ptr<SceneLoadOperation> loadSceneAsync(const std::string& name);

    /// In lockstep a background load is built by the end of the frame that started it (the
    /// frame waits for its worker) and reads no progress until then, so the frame a scene
    /// arrives in never depends on the machine's speed: what a recorded or repeated run needs.
    /// Off by default, where a slow build lets frames go on.
    void setLockstep(bool on) { lockstep_ = on; }
    bool lockstep() const { return lockstep_; }

    /// Name of the last scene loaded through this manager ("" before the first).
    const std::string& currentSceneName() const { return current_; }
    /// Scenes switched to through this manager so far: what outlives a load (a bot, a report)
    /// sees a new scene by this count changing.
    int sceneLoads() const { return loads_; }

private:
    void schedulePoll();
    void poll();
    void loadNow();
    void activate(SceneLoader::Result&& built, const std::string& name);
    void supersedeBackgroundLoads();
    static void collect(SceneLoadOperation& op);

    std::string current_;
    int loads_ = 0;
    std::string pendingName_;
    std::unique_ptr<SceneLoader::Result> pendingBuilt_;  // set by loadBuiltScene
    bool loadScheduled_ = false;
    bool pollScheduled_ = false;
    bool lockstep_ = false;
    std::vector<std::shared_ptr<SceneLoadOperation>> queue_;
    /// Superseded loads whose worker may still run; dropped once it has finished.
    std::vector<std::shared_ptr<SceneLoadOperation>> retired_;
};

}  // namespace engine
