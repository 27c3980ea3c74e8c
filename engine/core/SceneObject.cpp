/*
 * Keeps the scene tree consistent as objects are created, moved, switched on or off and destroyed.
 * Each node is owned by its parent's child list or, for a root in the scene, by the world's root
 * list. Changes to a live object are passed on to the world, which registers it and runs
 * activation, while a detached tree only records its state until it is made live.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/data/Registry.h"

namespace engine {

SceneObject::SceneObject(World& world, std::string name)
    : world_(world),
      name_(std::move(name)),
      transform_(*this),
      creationIndex_(world.nextCreationIndex()) {}

SceneObject::~SceneObject() {
    // Components first: their destructors may still look at the object.
    components_.clear();
    children_.clear();
    // The token flips last, and holders share ownership of the flag, so they can still read it
    // after the object is gone.
    if (alive_) *alive_ = false;
}

const std::shared_ptr<bool>& SceneObject::lifeToken() const {
    // Made on first request, so an object nobody tracks pays for no allocation.
    if (!alive_) alive_ = std::make_shared<bool>(true);
    return alive_;
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // For a detached object, or one under an inactive parent, only the flag is stored; setParent
    // reads it later to work out the effective state.
    if (!live_) return;
    if (parent_ && !parent_->activeInHierarchy_) return;
    if (active)
        world_.activateTree(*this);
    else
        world_.deactivateTree(*this);
}

// Takes the first child with a matching name at each level and never backtracks, so with two
// children named "a", "a/b" searches only the first. An empty path returns this object.
SceneObject* SceneObject::findChild(std::string_view path) const {
    const SceneObject* at = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const SceneObject* next = nullptr;
        for (const auto& c : at->children_)
            if (c->name_ == part) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<SceneObject*>(at);
}

bool SceneObject::isDescendantOf(const SceneObject& ancestor) const {
    for (const SceneObject* p = parent_; p; p = p->parent_)
        if (p == &ancestor) return true;
    return false;
}

std::string SceneObject::path() const {
    // Sized first and filled from the end: linear in the path's length, however deep.
    size_t size = name_.size();
    for (const SceneObject* p = parent_; p; p = p->parent_)
        size += p->name_.size() + 1;
    // For "b" under "a" the size is 1 + 2 = 3: "b" goes in at 2, the separator at 1 is already
    // there, and "a" goes in at 0.
    std::string out(size, '/');
    size_t end = size;
    for (const SceneObject* p = this; p; p = p->parent_) {
        end -= p->name_.size();
        out.replace(end, p->name_.size(), p->name_);
        if (end > 0) --end;
    }
    return out;
}

SceneObject& SceneObject::createChild(std::string name) {
    auto child = std::make_unique<SceneObject>(world_, std::move(name));
    SceneObject& ref = *child;
    ref.parent_ = this;
    children_.push_back(std::move(child));
    if (live_) {
        ref.live_ = true;
        world_.registerLive(ref);
        // The new child has no components to awaken, so the flag is copied without a call to
        // activateTree.
        ref.activeInHierarchy_ = activeInHierarchy_;
    }
    return ref;
}

void SceneObject::setLiveRecursive(bool live) {
    live_ = live;
    if (live) world_.registerLive(*this);
    for (auto& c : children_)
        c->setLiveRecursive(live);
}

void SceneObject::setParent(SceneObject* parent, bool keepWorldPose) {
    if (parent == parent_) return;
    // Moving a node below itself would make a cycle, cut off from the roots, that owns itself.
    if (parent == this || (parent && parent->isDescendantOf(*this))) {
        world_.log().error("setParent: '" + path() + "' cannot become a child of its own subtree");
        return;
    }
    if (!live_ || (parent && !parent->live_)) {
        world_.log().error("setParent: '" + path() +
                           "' and its new parent must both be in the scene");
        return;
    }
    // The world pose and active state are read before relinking, because they depend on the old
    // parent chain.
    const Vec3 pos = transform_.position();
    const Quat rot = transform_.rotation();
    const Vec3 scale = transform_.lossyScale();
    const bool wasActive = activeInHierarchy_;

    std::vector<std::unique_ptr<SceneObject>>& from = parent_ ? parent_->children_ : world_.roots_;
    auto it =
        std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == this; });
    // Ownership is taken out before the erase; erasing the slot while it still held the pointer
    // would destroy this object in the middle of the call.
    std::unique_ptr<SceneObject> self = std::move(*it);
    from.erase(it);
    parent_ = parent;
    (parent ? parent->children_ : world_.roots_).push_back(std::move(self));

    if (keepWorldPose) {
        Vec3 parentScale{1};
        if (parent) parentScale = parent->transform_.lossyScale();
        const Vec3 local =
            parent ? Vec3(glm::inverse(parent->transform_.localToWorld()) * Vec4(pos, 1)) : pos;
        const Quat localRot = parent ? glm::inverse(parent->transform_.rotation()) * rot : rot;
        // Scale is divided per axis: a world scale of 2 under a parent scale of 4 becomes a local
        // 0.5.
        transform_.setLocal(local, localRot, scale / parentScale);
    } else {
        // The local values stay, but the cached world matrix was built from the old parent.
        transform_.invalidate();
    }

    // The world is told only when the effective state flips, so a move between two active parents
    // causes no disable and enable.
    const bool nowActive = activeSelf_ && (!parent || parent->activeInHierarchy_);
    if (!wasActive && nowActive) world_.activateTree(*this);
    if (wasActive && !nowActive) world_.deactivateTree(*this);
}

Component& SceneObject::addComponent(std::unique_ptr<Component> component, const TypeInfo& type,
                                     uint32_t hooks) {
    Component& c = *component;
    c.object_ = this;
    c.type_ = &type;
    c.hooks_ = static_cast<uint8_t>(hooks);
    components_.push_back(std::move(component));
    // Called once owner, type and hooks are set, so the world receives a fully linked component.
    if (live_) world_.componentAdded(c);
    return c;
}

const TypeInfo* SceneObject::typeInfoOf(std::type_index type) const {
    return world_.registry().find(type);
}

Component* SceneObject::getComponent(const TypeInfo& type) const {
    // Destroyed components can still be in the list, so they are skipped here.
    for (const auto& c : components_)
        if (!c->destroyed() && c->type().isA(type)) return c.get();
    return nullptr;
}

}  // namespace engine
