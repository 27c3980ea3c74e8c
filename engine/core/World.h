#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/SystemList.h"
#include "engine/core/Time.h"
#include "engine/core/WorldSystem.h"
#include "engine/routine/InvokeQueue.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"

namespace engine {

class AssetCache;
class Engine;
class KeyValueStore;
class Registry;

/// Owns the live scene, time, the routine and delayed-call queues and every system. One call
/// of step() advances one frame:
///  1. input (systems' beginFrame)
///  2. pending starts
///  3. fixed steps of 0.02 s of scaled time: fixedUpdate hooks, then systems' fixedStep
///     (physics and trigger events); none while the time scale is 0
///  4. update hooks, then due delayed calls and resumed routines
///  5. systems' advance (navigation, animation, tweens)
///  6. lateUpdate hooks
///  7. systems' render, end-of-frame routines, destruction, then a pending scene change
/// Systems run in the order of the engine's SystemList, all made with the world.
/// Everything runs on the main thread.
class World {
public:
    /// A world of `engine`: it shares the engine's registry, assets and store, and gets its
    /// systems.
    explicit World(Engine& engine);
    /// A world on its own (tests, tools): it owns a fresh engine with these systems.
    explicit World(SystemList systems = {});
    /// Tag of the engine's world that only owns detached content (templates): no systems.
    struct ContentOnly {};
    World(ContentOnly, Engine& engine);
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    Engine& engine() { return engine_; }
    /// Shorthands for the engine's registry, asset cache and store.
    Registry& registry();
    AssetCache& assets();
    KeyValueStore& store();

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Log& log() { return log_; }
    Random& random() { return random_; }
    RoutineScheduler& routines() { return routines_; }
    InvokeQueue& invokes() { return invokes_; }

    // Objects.
    /// A new live root object (active), or a child of `parent`.
    SceneObject& createObject(std::string name = "", SceneObject* parent = nullptr);
    /// A detached tree root: no lifecycle calls until it is adopted. Safe on any thread (a
    /// background scene load builds its tree with it); the tree is then used by one thread only.
    std::unique_ptr<SceneObject> createDetached(std::string name = "");
    /// Makes a detached tree part of the scene under `parent` (null: a root) and activates it:
    /// every active object's components get awake and onEnable, object by object in
    /// document order, before this returns.
    SceneObject& adopt(std::unique_ptr<SceneObject> tree, SceneObject* parent = nullptr);
    /// Adopts several roots at once (a loaded scene): all become live and active in the
    /// hierarchy before the first awake, then awake and onEnable run object by object in
    /// document order across all of them.
    void adoptAll(std::vector<std::unique_ptr<SceneObject>> trees);
    /// Queues destruction at the end of the frame (onDisable, onDestroy, then freed).
    void destroy(SceneObject& object);
    void destroy(Component& component);
    /// Destroys every root not marked to survive loads, now.
    void unloadScene();

    /// Finds return active objects only (unless asked), first in creation order.
    SceneObject* findWithTag(std::string_view tag, bool includeInactive = false) const;
    std::vector<SceneObject*> findAllWithTag(std::string_view tag,
                                             bool includeInactive = false) const;
    SceneObject* find(std::string_view name, bool includeInactive = false) const;
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const;
    /// Live objects in creation order (may contain nulls of objects destroyed this frame).
    const std::vector<SceneObject*>& liveObjects() const { return live_; }
    std::vector<SceneObject*> roots() const;

    // The frame.
    /// One frame of `unscaledDt` seconds (clamped to Time::kMaxFrameTime).
    void step(float unscaledDt);
    /// One frame of the fixed frame time (headless runs).
    void step() { step(time_.fixedFrameTime()); }
    void runFrames(int frames) {
        for (int i = 0; i < frames; ++i)
            step();
    }
    /// Runs `fn` at the end of this frame, after destruction (scene loads use it).
    void atFrameEnd(std::function<void()> fn) { frameEnd_.push_back(std::move(fn)); }
    /// Application pause or resume: reaches every component of every active object.
    void applicationPause(bool paused);

    // Systems.
    /// The world's S; S must be in its system list.
    template <class S>
    S& system();
    template <class S>
    S* findSystem() const;

    /// Runs start now if the component is active, enabled and has not started.
    void ensureStarted(Component& c);
    void flushStarts();
    /// True while the world is running the frame's hooks (not during teardown).
    bool tearingDown() const { return tearingDown_; }

private:
    friend class SceneObject;
    friend class Component;

    struct HookList {
        std::vector<Component*> items;
        bool dirty = false;
        /// The pass running over the list (0: none) and the index it has reached.
        uint64_t pass = 0;
        size_t cursor = 0;
    };

    uint64_t nextCreationIndex() {
        return creationCounter_.fetch_add(1, std::memory_order_relaxed);
    }
    /// A scratch list for one walk of a tree; walks nest when hooks change the tree.
    struct BorrowedList {
        explicit BorrowedList(World& w) : world(w), list(w.borrowList()) {}
        BorrowedList(const BorrowedList&) = delete;
        BorrowedList& operator=(const BorrowedList&) = delete;
        ~BorrowedList() { --world.listsInUse_; }
        World& world;
        std::vector<SceneObject*>& list;
    };
    std::vector<SceneObject*>& borrowList();
    /// Appends `root` and its descendants in document order to `order`, skipping the subtree
    /// of each object `visit` turns down.
    template <class Visit>
    void walk(SceneObject& root, std::vector<SceneObject*>& order, const Visit& visit);

    void registerLive(SceneObject& o);
    void activateTree(SceneObject& root);
    void activateTrees(std::span<SceneObject* const> roots);
    void deactivateTree(SceneObject& root);
    void enableComponent(Component& c);
    void disableComponent(Component& c);
    void componentAdded(Component& c);
    void addHooks(Component& c);
    void removeHooks(Component& c);
    template <int List>
    void runHooks();
    void compact(int list);
    void processDestroys();
    void destroyTree(SceneObject& o);
    void destroyComponentNow(Component& c);
    void releaseComponent(Component& c);
    void makeSystems(const SystemList& list);
    [[noreturn]] void missingSystem(const char* type) const;

    // First: the world's systems and objects may reach the engine until they are gone.
    std::unique_ptr<Engine> ownEngine_;
    Engine& engine_;
    Time time_;
    Log log_;
    Random random_;
    RoutineScheduler routines_{*this};
    InvokeQueue invokes_{*this};

    std::vector<std::unique_ptr<WorldSystem>> systems_;
    std::unordered_map<std::type_index, WorldSystem*> systemsByType_;

    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::vector<SceneObject*> live_;
    size_t liveNulls_ = 0;
    HookList hooks_[3];
    std::vector<Component*> pendingStarts_;
    std::vector<Component*> startScratch_;
    std::vector<SceneObject*> destroyObjects_;
    std::vector<Component*> destroyComponents_;
    std::vector<SceneObject*> destroyObjectsScratch_;
    std::vector<Component*> destroyComponentsScratch_;
    // Reused by tree walks, so activating, deactivating and destroying allocate nothing once
    // warm. Unique pointers: a nested walk may grow the pool while an outer one holds a list.
    std::vector<std::unique_ptr<std::vector<SceneObject*>>> lists_;
    size_t listsInUse_ = 0;
    std::vector<SceneObject*> walkStack_;
    uint64_t hookPass_ = 0;
    std::vector<std::function<void()>> frameEnd_;
    // Atomic: detached trees of background loads are built on a worker thread.
    std::atomic<uint64_t> creationCounter_{0};
    bool tearingDown_ = false;
    bool destroying_ = false;
};

template <class T>
T* World::findObjectOfType(bool includeInactive) const {
    for (SceneObject* o : live_)
        if (o && (includeInactive || o->activeInHierarchy()))
            if (T* t = o->getComponent<T>()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> World::findObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (SceneObject* o : live_)
        if (o && (includeInactive || o->activeInHierarchy()))
            for (T* t : o->getComponents<T>())
                out.push_back(t);
    return out;
}

template <class S>
S& World::system() {
    if (S* s = findSystem<S>()) return *s;
    missingSystem(typeid(S).name());
}

template <class S>
S* World::findSystem() const {
    auto it = systemsByType_.find(std::type_index(typeid(S)));
    return it == systemsByType_.end() ? nullptr : static_cast<S*>(it->second);
}

}  // namespace engine
