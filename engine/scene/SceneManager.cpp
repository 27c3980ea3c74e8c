/*
 * Changes scenes along two routes that meet in activate(), both run from end-of-frame callbacks.
 * loadScene() records a name, and loadNow() builds that scene on the main thread or takes the tree
 * left by loadBuiltScene(). loadSceneAsync() starts a worker and queues its operation, which
 * poll() collects and activates from the front of queue_. A direct load that builds ends the
 * queued ones; those still building move to retired_.
 */
#include "engine/scene/SceneManager.h"

#include <utility>

#include "engine/core/World.h"

namespace engine {

SceneManager::SceneManager(World& world) : WorldSystem(world) {}

SceneManager::~SceneManager() {
    // Built trees are freed here, while the world they were made for still exists.
    for (auto* list : {&queue_, &retired_})
        for (auto& op : *list) {
            // Blocks until the worker ends. A future gives its result only once, so loads already
            // collected are passed over.
            if (!op->built_ && op->future_.valid()) collect(*op);
            op->result_.roots.clear();
        }
}

std::string SceneManager::scenePath(const std::string& name) const {
    return "scenes/" + name + ".json";
}

void SceneManager::beginFrame(float) {
    // poll() does not schedule itself again, so this keeps it running once a frame while loads are
    // pending.
    if (!queue_.empty() || !retired_.empty()) schedulePoll();
}

void SceneManager::loadScene(const std::string& name) {
    pendingName_ = name;
    // Drops a tree built for an earlier request. After loadScene("A") and loadScene("B") in one
    // frame, the single callback loads only B.
    pendingBuilt_.reset();
    if (loadScheduled_) return;
    loadScheduled_ = true;
    world_.atFrameEnd([this] { loadNow(); });
}

std::shared_ptr<SceneLoadOperation> SceneManager::loadSceneAsync(const std::string& name) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->name_ = name;
    op->lockstep_ = lockstep_;
    // The worker touches only what it builds, the asset cache and the registry (read only);
    // ~SceneManager waits for it, so the world outlives it.
    op->future_ = std::async(std::launch::async, [&world = world_, path = scenePath(name),
                                                  fraction = op->buildProgress_] {
        return SceneLoader(world).buildScene(
            path, [fraction](float f) { fraction->store(f, std::memory_order_relaxed); });
    });
    queue_.push_back(op);
    schedulePoll();
    return op;
}

void SceneManager::schedulePoll() {
    if (pollScheduled_) return;
    pollScheduled_ = true;
    world_.atFrameEnd([this] { poll(); });
}

void SceneManager::collect(SceneLoadOperation& op) {
    op.result_ = op.future_.get();
    op.built_ = true;
}

void SceneManager::poll() {
    pollScheduled_ = false;
    // Checking the worker first keeps get() from stalling the frame for a result that is thrown
    // away.
    std::erase_if(retired_, [](const std::shared_ptr<SceneLoadOperation>& op) {
        if (!op->workerFinished()) return false;
        collect(*op);
        op->result_.roots.clear();
        return true;
    });
    while (!queue_.empty()) {
        std::shared_ptr<SceneLoadOperation> op = queue_.front();
        if (!op->built_) {
            // In lockstep the check is skipped and collect() waits in get(). Otherwise an
            // unfinished front load stops the loop, even if later ones are ready, which keeps
            // activation in start order.
            if (!lockstep_ && !op->workerFinished()) break;
            collect(*op);
            if (!op->result_.ok()) {
                op->error_ = std::move(op->result_.error);
                op->result_ = {};
                op->done_ = true;
                world_.log().error("loadSceneAsync '" + op->name_ + "': " + op->error_);
                queue_.erase(queue_.begin());
                continue;
            }
        }
        // The operation stays in front with built_ set, so the next poll does not collect it
        // twice.
        if (!op->allow_) break;
        // Off the queue first: the new scene's awake may start other loads.
        queue_.erase(queue_.begin());
        op->done_ = true;
        activate(std::move(op->result_), op->name_);
        op->result_ = {};
    }
}

void SceneManager::loadBuiltScene(const std::string& name, SceneLoader::Result&& built) {
    // Has to come first, because loadScene() clears pendingBuilt_.
    loadScene(name);
    pendingBuilt_ = std::make_unique<SceneLoader::Result>(std::move(built));
}

void SceneManager::loadNow() {
    // The pending state is reset before the switch, so a load requested by the new scene schedules
    // a callback of its own.
    loadScheduled_ = false;
    const std::string name = std::move(pendingName_);
    pendingName_.clear();
    const std::unique_ptr<SceneLoader::Result> prebuilt = std::move(pendingBuilt_);
    SceneLoader::Result built =
        prebuilt ? std::move(*prebuilt) : SceneLoader(world_).buildScene(scenePath(name));
    if (!built.ok()) {
        world_.log().error("loadScene '" + name + "': " + built.error);
        return;
    }
    // Reached only after a good build; a failed direct load leaves the background loads queued.
    supersedeBackgroundLoads();
    activate(std::move(built), name);
}

void SceneManager::supersedeBackgroundLoads() {
    for (auto& op : queue_) {
        op->done_ = true;
        op->error_ = "superseded by a scene load";
        // A running build is kept, since destroying the last reference to its std::async future
        // would block until the worker ends.
        if (op->built_)
            op->result_ = {};
        else
            retired_.push_back(op);
    }
    queue_.clear();
}

void SceneManager::activate(SceneLoader::Result&& built, const std::string& name) {
    world_.unloadScene();
    // Set before adopt(), so the new scene's code already reads its own name and count.
    current_ = name;
    ++loads_;
    SceneLoader(world_).adopt(std::move(built));
}

}  // namespace engine
