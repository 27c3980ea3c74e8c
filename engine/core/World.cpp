/*
 * Runs the scene's lifecycle and frame loop. Activation takes a snapshot of a tree, wakes and
 * enables its components, and queues their first start; once started, a component enters the
 * per-hook lists that step() runs through. Destruction is mostly deferred: destroy() marks and
 * queues, and processDestroys() later runs the closing hooks and frees the memory. Hooks may
 * change the tree, the lists and the queues at nearly any point, so loops work on snapshots or by
 * index, and removed entries become null until a later compaction.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Engine.h"

namespace engine {

namespace {
// These index hooks_ and Component::slot_, and are also the bit positions of the Hook flags:
// kFixed is 2, and 1 << 2 is kHookFixedUpdate (4). Change both together.
constexpr int kUpdate = 0, kLate = 1, kFixed = 2;
// With a step of 0.02 s this covers 0.16 s of scaled time a frame. A frame that reaches the cap
// also loses whatever is left in the accumulator.
constexpr int kMaxFixedStepsPerFrame = 8;
}  // namespace

World::World(Engine& engine) : engine_(engine) {
    makeSystems(engine.systems());
}

// engine_ can bind to *ownEngine_ only because ownEngine_ is declared before it in the class;
// members are initialised in declaration order.
World::World(SystemList systems)
    : ownEngine_(std::make_unique<Engine>(std::move(systems))), engine_(*ownEngine_) {
    makeSystems(engine_.systems());
}

World::World(ContentOnly, Engine& engine) : engine_(engine) {}

World::~World() {
    tearingDown_ = true;
    // Children before systems: components unregister from systems while they are destroyed.
    while (!roots_.empty()) {
        // Read afresh each round, because hooks may add or remove roots. destroyTree takes the
        // root out of roots_, which is what ends the loop.
        SceneObject& last = *roots_.back();
        destroyTree(last);
    }
    // Waiting frame-end calls are dropped without being run, while the systems still exist. The
    // systems then go last to first, so each one outlives those made after it.
    frameEnd_.clear();
    while (!systems_.empty())
        systems_.pop_back();
}

Registry& World::registry() {
    return engine_.registry();
}

AssetCache& World::assets() {
    return engine_.assets();
}

KeyValueStore& World::store() {
    return engine_.store();
}

// ---------------------------------------------------------------------------------- objects

SceneObject& World::createObject(std::string name, SceneObject* parent) {
    if (parent) return parent->createChild(std::move(name));
    auto o = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& ref = *o;
    roots_.push_back(std::move(o));
    // No activation pass runs here. The active flag still has to be set, because componentAdded
    // does nothing for an object that is not active in the hierarchy.
    ref.live_ = true;
    registerLive(ref);
    ref.activeInHierarchy_ = ref.activeSelf_;
    return ref;
}

// The object enters neither roots_ nor live_, so finds do not see it until adopt or adoptAll
// registers it.
std::unique_ptr<SceneObject> World::createDetached(std::string name) {
    return std::make_unique<SceneObject>(*this, std::move(name));
}

SceneObject& World::adopt(std::unique_ptr<SceneObject> tree, SceneObject* parent) {
    SceneObject& ref = *tree;
    ref.parent_ = parent;
    (parent ? parent->children_ : roots_).push_back(std::move(tree));
    ref.setLiveRecursive(true);
    // Under an inactive parent the tree becomes live but gets no hooks; its components wake when
    // an activation later reaches them.
    if (ref.activeSelf_ && (!parent || parent->activeInHierarchy_)) activateTree(ref);
    return ref;
}

void World::adoptAll(std::vector<std::unique_ptr<SceneObject>> trees) {
    std::vector<SceneObject*> active;
    active.reserve(trees.size());
    for (auto& tree : trees) {
        SceneObject& ref = *tree;
        ref.parent_ = nullptr;
        roots_.push_back(std::move(tree));
        ref.setLiveRecursive(true);
        // Only collected here. Activating inside the loop would let an awake run while later roots
        // are still missing from the finds.
        if (ref.activeSelf_) active.push_back(&ref);
    }
    activateTrees(active);
}

void World::registerLive(SceneObject& o) {
    // Remembering the position lets destroyTree clear the entry without searching live_. Whatever
    // moves entries of live_ must update this index too.
    o.liveIndex_ = static_cast<int64_t>(live_.size());
    live_.push_back(&o);
}

std::vector<SceneObject*> World::roots() const {
    std::vector<SceneObject*> out;
    out.reserve(roots_.size());
    for (const auto& r : roots_)
        out.push_back(r.get());
    return out;
}

SceneObject* World::findWithTag(std::string_view tag, bool includeInactive) const {
    for (SceneObject* o : live_)
        if (o && o->tag_ == tag && (includeInactive || o->activeInHierarchy_)) return o;
    return nullptr;
}

std::vector<SceneObject*> World::findAllWithTag(std::string_view tag, bool includeInactive) const {
    std::vector<SceneObject*> out;
    for (SceneObject* o : live_)
        if (o && o->tag_ == tag && (includeInactive || o->activeInHierarchy_)) out.push_back(o);
    return out;
}

SceneObject* World::find(std::string_view name, bool includeInactive) const {
    for (SceneObject* o : live_)
        if (o && o->name_ == name && (includeInactive || o->activeInHierarchy_)) return o;
    return nullptr;
}

// ---------------------------------------------------------------------------------- lifecycle

std::vector<SceneObject*>& World::borrowList() {
    if (listsInUse_ == lists_.size())
        lists_.push_back(std::make_unique<std::vector<SceneObject*>>());
    // The pool works as a stack: an activation holds list 0, and a deactivation started from one
    // of its hooks gets list 1. Lists must therefore be given back in reverse order, which the
    // scope of BorrowedList ensures.
    std::vector<SceneObject*>& list = *lists_[listsInUse_++];
    list.clear();
    return list;
}

template <class Visit>
void World::walk(SceneObject& root, std::vector<SceneObject*>& order, const Visit& visit) {
    // Document order: an object, then its children front to back. No hooks run here.
    walkStack_.clear();
    // walkStack_ is shared by all walks, so `visit` must not start another walk or run hooks.
    walkStack_.push_back(&root);
    while (!walkStack_.empty()) {
        SceneObject* o = walkStack_.back();
        walkStack_.pop_back();
        if (!visit(*o)) continue;
        order.push_back(o);
        // Pushed back to front so that the first child is popped first: for children A and B, A
        // and its whole subtree come out before B.
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
            walkStack_.push_back(it->get());
    }
}

void World::activateTree(SceneObject& root) {
    SceneObject* r = &root;
    activateTrees({&r, 1});
}

void World::activateTrees(std::span<SceneObject* const> roots) {
    // Snapshot first: hooks may change the tree while we walk it.
    const BorrowedList borrowed(*this);
    std::vector<SceneObject*>& order = borrowed.list;
    for (SceneObject* root : roots)
        walk(*root, order, [](SceneObject& o) {
            // Refusing an object leaves out its subtree, so children of a switched-off object stay
            // inactive whatever their own flag says. The rest are all marked active before the
            // first hook runs.
            if (!o.activeSelf_) return false;
            o.activeInHierarchy_ = true;
            return true;
        });
    for (SceneObject* o : order) {
        // An earlier hook in this loop may have deactivated the object since the snapshot.
        if (!o->activeInHierarchy_) continue;
        // All awakes of an object come before its first onEnable. The size is read each round
        // because a hook may add components, and awakened_ keeps awake to one call when an object
        // is activated again.
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (!c.awakened_ && !c.destroyed_) {
                c.awakened_ = true;
                c.awake();
            }
        }
        for (size_t i = 0; i < o->components_.size() && o->activeInHierarchy_; ++i) {
            Component& c = *o->components_[i];
            if (c.enabled_ && c.awakened_ && !c.onEnabled_ && !c.destroyed_) enableComponent(c);
        }
    }
}

void World::deactivateTree(SceneObject& root) {
    const BorrowedList borrowed(*this);
    std::vector<SceneObject*>& order = borrowed.list;
    // Subtrees that are already inactive are left out, and every flag is cleared before the first
    // onDisable runs.
    walk(root, order, [](SceneObject& o) {
        if (!o.activeInHierarchy_) return false;
        o.activeInHierarchy_ = false;
        return true;
    });
    for (SceneObject* o : order) {
        // A hook may have made it active again (moved out to an active parent, or activated
        // anew); its components then stay as they are.
        for (size_t i = 0; i < o->components_.size() && !o->activeInHierarchy_; ++i) {
            // Routines are stopped even on components that were not enabled, and after onDisable,
            // so one started in that hook is stopped too.
            Component& c = *o->components_[i];
            if (c.onEnabled_) disableComponent(c);
            c.stopAllRoutines();
        }
    }
}

void World::componentAdded(Component& c) {
    SceneObject& o = *c.object_;
    // On an inactive object awake is put off until activateTrees reaches it.
    if (!o.activeInHierarchy_) return;
    c.awakened_ = true;
    c.awake();
    // Checked again because awake may have disabled or destroyed the component, deactivated its
    // object, or already led to onEnable.
    if (c.enabled_ && !c.onEnabled_ && !c.destroyed_ && o.activeInHierarchy_) enableComponent(c);
}

void World::enableComponent(Component& c) {
    // The flag, frame hooks and start queue are settled before onEnable runs, so a hook that
    // disables the component again undoes a complete state. startQueued_ keeps a component toggled
    // before its start from being queued twice.
    c.onEnabled_ = true;
    if (c.started_) addHooks(c);
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        pendingStarts_.push_back(&c);
    }
    c.onEnable();
}

void World::disableComponent(Component& c) {
    c.onEnabled_ = false;
    // A start still waiting is left in the queue; ensureStarted passes over the component if it is
    // inactive or disabled when its turn comes.
    removeHooks(c);
    c.onDisable();
}

void World::addHooks(Component& c) {
    for (int l = 0; l < 3; ++l) {
        // A slot of 0 or more means the component is already in that list; a second entry would
        // give it two calls a pass.
        if (!(c.hooks_ & (1u << l)) || c.slot_[l] >= 0) continue;
        c.slot_[l] = static_cast<int32_t>(hooks_[l].items.size());
        hooks_[l].items.push_back(&c);
    }
}

// Clears entries instead of erasing them, so a running pass and the other components' slots keep
// valid indices. With the cursor at 5, a component in slot 5 is stamped as called; one in slot 7
// is not, and still gets its call if it is put back during the pass.
void World::removeHooks(Component& c) {
    for (int l = 0; l < 3; ++l) {
        if (c.slot_[l] < 0) continue;
        // Taken off during a pass after (or during) its call: remember that it had its call.
        if (hooks_[l].pass && static_cast<size_t>(c.slot_[l]) <= hooks_[l].cursor)
            c.hookPass_ = hooks_[l].pass;
        hooks_[l].items[static_cast<size_t>(c.slot_[l])] = nullptr;
        hooks_[l].dirty = true;
        c.slot_[l] = -1;
    }
}

// Closes the gaps and keeps the order: [A, null, B] becomes [A, B], and B's slot goes from 2 to 1.
// It moves entries, so runHooks calls it before its loop begins.
void World::compact(int l) {
    auto& items = hooks_[l].items;
    size_t out = 0;
    for (Component* c : items)
        if (c) {
            c->slot_[l] = static_cast<int32_t>(out);
            items[out++] = c;
        }
    items.resize(out);
    hooks_[l].dirty = false;
}

void World::ensureStarted(Component& c) {
    if (c.started_ || !c.isActiveAndEnabled()) return;
    // Set before the call, so a start that leads back here does not run twice. A component started
    // early this way is passed over when its queued entry comes up.
    c.started_ = true;
    c.start();
    // Frame hooks reach a component from its start on.
    if (c.onEnabled_ && !c.destroyed_) addHooks(c);
}

void World::flushStarts() {
    while (!pendingStarts_.empty()) {
        // Components queued by a start hook land in the emptied pendingStarts_ and are handled by
        // the next round of the outer loop, within the same flush.
        startScratch_.swap(pendingStarts_);
        for (size_t i = 0; i < startScratch_.size(); ++i) {
            Component* c = startScratch_[i];
            // releaseComponent puts null in place of components destroyed while they waited.
            if (!c) continue;
            c->startQueued_ = false;
            // A component disabled before its start is queued again when it is re-enabled.
            ensureStarted(*c);
        }
        startScratch_.clear();
    }
}

template <int L>
void World::runHooks() {
    if (hooks_[L].dirty) compact(L);
    HookList& list = hooks_[L];
    auto& items = list.items;
    // Only started components are listed, so no check is needed here. Indexing, not iterators:
    // hooks may start components, which appends to the list.
    // A component taken off the list after its call and put back during the pass (disabled and
    // enabled again, or its object re-activated) sits at the end again; removeHooks stamps it
    // with the pass, and entries appended during the pass are checked against the stamp, so it
    // gets one call a pass while the entries that were there at the start cost nothing extra.
    const uint64_t pass = ++hookPass_;
    const size_t listed = items.size();
    list.pass = pass;
    for (size_t i = 0; i < items.size(); ++i) {
        Component* c = items[i];
        if (!c) continue;
        // With 3 entries listed, a component at index 0 that is disabled and enabled in its own
        // update returns at index 3 with the stamp and is skipped. One newly started in the pass
        // has no stamp and is called.
        if (i >= listed && c->hookPass_ == pass) [[unlikely]]
            continue;
        // Set before the call, so a component that takes itself off the list during its own hook
        // counts as called.
        list.cursor = i;
        if constexpr (L == kUpdate)
            c->update();
        else if constexpr (L == kLate)
            c->lateUpdate();
        else
            c->fixedUpdate();
    }
    list.pass = 0;
}

// ---------------------------------------------------------------------------------- the frame

void World::step(float unscaledDt) {
    // The clamp also turns a negative frame time into 0. Everything below derives from this value;
    // only deltaTime_ and time_ follow the time scale.
    const float dt = std::clamp(unscaledDt, 0.0f, Time::kMaxFrameTime);
    Time& t = time_;
    ++t.frameCount_;
    t.unscaledDeltaTime_ = dt;
    t.deltaTime_ = dt * t.timeScale_;
    t.time_ += t.deltaTime_;
    t.unscaledTime_ += dt;

    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->beginFrame(dt);
    flushStarts();

    if (t.timeScale_ > 0) {
        t.fixedAccumulator_ += t.deltaTime_;
        int steps = 0;
        // The small tolerance lets a step run when rounding leaves the sum just short of it. With
        // steps of 0.02 s, a frame of 0.05 s runs two and carries 0.01 s over.
        while (t.fixedAccumulator_ + 1e-9 >= t.fixedDeltaTime_ && steps < kMaxFixedStepsPerFrame) {
            t.fixedAccumulator_ -= t.fixedDeltaTime_;
            t.inFixedStep_ = true;
            // Flushed before each step, so components enabled during the previous one start in
            // time for this fixedUpdate.
            flushStarts();
            runHooks<kFixed>();
            for (size_t i = 0; i < systems_.size(); ++i)
                systems_[i]->fixedStep(t.fixedDeltaTime_);
            t.inFixedStep_ = false;
            ++steps;
        }
        // After a stall, drop the backlog rather than spiral.
        if (steps == kMaxFixedStepsPerFrame) t.fixedAccumulator_ = 0;
    }

    runHooks<kUpdate>();
    invokes_.runDue();
    routines_.resumeDue();

    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->advance(t.deltaTime_);
    runHooks<kLate>();

    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->render();
    // Runs before destruction, so end-of-frame routines can still reach objects queued for
    // destruction during this frame.
    routines_.resumeEndOfFrame();
    processDestroys();

    while (!frameEnd_.empty()) {
        // Taken into a local list because a callback may call atFrameEnd again; its addition runs
        // in the next round, still in this frame.
        auto calls = std::move(frameEnd_);
        frameEnd_.clear();
        for (auto& fn : calls)
            fn();
        processDestroys();
    }

    // Compacts only when more than half the entries are null: 100 nulls among 180 entries qualify,
    // 100 among 300 do not. The order is kept, since finds return the first match in it.
    if (liveNulls_ > 64 && liveNulls_ * 2 > live_.size()) {
        size_t out = 0;
        for (SceneObject* o : live_)
            if (o) {
                o->liveIndex_ = static_cast<int64_t>(out);
                live_[out++] = o;
            }
        live_.resize(out);
        liveNulls_ = 0;
    }
}

void World::applicationPause(bool paused) {
    // A copy, because hooks may create objects and grow live_. Objects created meanwhile are not
    // called, while disabled components of active objects are.
    const std::vector<SceneObject*> objects = live_;
    for (SceneObject* o : objects) {
        if (!o || !o->activeInHierarchy_) continue;
        for (size_t i = 0; i < o->components_.size(); ++i)
            o->components_[i]->onApplicationPause(paused);
    }
}

// ---------------------------------------------------------------------------------- destruction

static bool queuedForDestruction(const SceneObject* o) {
    // Ancestors count because destroying one takes its whole subtree along. Null gives false, so
    // the parent of a root can be passed in.
    for (; o; o = o->parent())
        if (o->destroyQueued()) return true;
    return false;
}

void World::destroy(SceneObject& object) {
    if (queuedForDestruction(&object)) return;
    if (!object.live_) {
        log_.error("destroy: '" + object.path() + "' is not part of the scene");
        return;
    }
    // The object stays live, and its hooks keep running, until processDestroys takes the queue.
    object.destroyQueued_ = true;
    destroyObjects_.push_back(&object);
}

void World::destroy(Component& component) {
    if (component.destroyed_ || component.destroyQueued_ || queuedForDestruction(component.object_))
        return;
    component.destroyQueued_ = true;
    destroyComponents_.push_back(&component);
}

void World::processDestroys() {
    // A hook that unloads the scene while we destroy only queues; this loop takes it in.
    if (destroying_) return;
    destroying_ = true;
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        // Swapped, not moved: both lists keep their room for the next frame.
        destroyComponentsScratch_.swap(destroyComponents_);
        for (Component* c : destroyComponentsScratch_)
            if (!queuedForDestruction(c->object_)) destroyComponentNow(*c);
        destroyComponentsScratch_.clear();

        destroyObjectsScratch_.swap(destroyObjects_);
        const BorrowedList borrowed(*this);
        std::vector<SceneObject*>& tops = borrowed.list;
        // When a child was queued before its parent, both are in the list; only the parent is
        // kept, since destroying it frees the child too.
        for (SceneObject* o : destroyObjectsScratch_)
            if (!queuedForDestruction(o->parent_)) tops.push_back(o);
        destroyObjectsScratch_.clear();
        for (SceneObject* o : tops)
            destroyTree(*o);
    }
    destroying_ = false;
}

void World::releaseComponent(Component& c) {
    c.destroyed_ = true;
    if (c.pendingInvokes_) invokes_.cancel(c, {});
    c.stopAllRoutines();
    removeHooks(c);
    if (c.startQueued_) {
        // Replaced by null instead of erased, because flushStarts may be going through
        // startScratch_ by index at this moment.
        std::replace(pendingStarts_.begin(), pendingStarts_.end(), &c,
                     static_cast<Component*>(nullptr));
        std::replace(startScratch_.begin(), startScratch_.end(), &c,
                     static_cast<Component*>(nullptr));
    }
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->componentDestroyed(c);
    // Cleared last, so systems told of the destruction above still find the component marked
    // alive.
    if (c.alive_) *c.alive_ = false;
}

void World::destroyComponentNow(Component& c) {
    // onDisable comes before onDestroy, which only awakened components get. releaseComponent stops
    // routines once more, catching those started by onDestroy.
    if (c.onEnabled_) disableComponent(c);
    c.stopAllRoutines();
    if (c.awakened_) c.onDestroy();
    releaseComponent(c);
    auto& list = c.object_->components_;
    // Looked up only now, because the hooks may have shifted the list. Erasing frees the
    // component, so `c` must not be used afterwards.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
}

void World::destroyTree(SceneObject& root) {
    // Makes destroy() ignore requests for anything in this tree while its hooks run; the world's
    // destructor comes here without having queued the root.
    root.destroyQueued_ = true;
    if (root.activeInHierarchy_) deactivateTree(root);
    // Hooks may move objects out of the tree (they live on) or give it new children (they go
    // with it), so the release walks the tree as the hooks left it.
    {
        const BorrowedList borrowed(*this);
        std::vector<SceneObject*>& order = borrowed.list;
        walk(root, order, [](SceneObject&) { return true; });
        for (SceneObject* o : order) {
            // An earlier onDestroy may have moved this object out of the tree; it then lives on
            // and must not get the call.
            if (o != &root && !o->isDescendantOf(root)) continue;
            for (size_t i = 0; i < o->components_.size(); ++i) {
                Component& c = *o->components_[i];
                if (c.awakened_ && !c.destroyed_) c.onDestroy();
            }
        }
    }
    const BorrowedList borrowed(*this);
    std::vector<SceneObject*>& order = borrowed.list;
    walk(root, order, [](SceneObject&) { return true; });
    // The whole tree is released before any of it is freed, so systems are told of each object
    // while all the others still exist.
    for (SceneObject* o : order) {
        for (auto& c : o->components_)
            if (!c->destroyed_) releaseComponent(*c);
        for (size_t i = 0; i < systems_.size(); ++i)
            systems_[i]->objectDestroyed(*o);
        if (o->liveIndex_ >= 0 && static_cast<size_t>(o->liveIndex_) < live_.size() &&
            live_[static_cast<size_t>(o->liveIndex_)] == o) {
            // Left as null so that the indices of the other objects hold; step() closes the gaps
            // later.
            live_[static_cast<size_t>(o->liveIndex_)] = nullptr;
            ++liveNulls_;
        }
        o->liveIndex_ = -1;
        o->live_ = false;
        if (o->alive_) *o->alive_ = false;
    }
    // The parent is read after the hooks, which may have moved the root.
    auto& list = root.parent_ ? root.parent_->children_ : roots_;
    auto it =
        std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &root; });
    if (it != list.end()) list.erase(it);  // frees the tree
}

void World::unloadScene() {
    // Only the root's own flag counts: a child marked to survive goes with an unmarked root.
    // processDestroys also carries out destructions queued earlier in the frame.
    for (const auto& r : roots_)
        if (!r->survivesLoad_ && !r->destroyQueued_) {
            r->destroyQueued_ = true;
            destroyObjects_.push_back(r.get());
        }
    processDestroys();
}

// ---------------------------------------------------------------------------------- systems

void World::makeSystems(const SystemList& list) {
    // All made before any runs, in frame order; a system's constructor may look up the ones
    // listed before it.
    systems_.reserve(list.entries().size());
    for (const SystemList::Entry& e : list.entries()) {
        systems_.push_back(e.make(*this));
        // Entered right after construction, which is how the next system's constructor can find
        // it. findSystem casts by this key, so e.type must name the type that e.make builds.
        systemsByType_[e.type] = systems_.back().get();
    }
}

// Reached from system<S>() when the lookup fails; findSystem<S>() returns null instead, for
// systems that are optional.
void World::missingSystem(const char* type) const {
    throw std::logic_error(std::string("the world has no system ") + type +
                           "; add it to the system list the world is made with");
}

}  // namespace engine
