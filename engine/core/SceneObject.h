#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class World;

/// A node of the scene tree: a name, a tag, an active flag, a transform, components and
/// children. Objects own their children and components. A live object belongs to the world's
/// scene; a detached one (a template, or a tree being built) gets no lifecycle calls.
class SceneObject {
public:
    SceneObject(World& world, std::string name);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    World& world() const { return world_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    /// Active itself and every ancestor active, and part of the live scene.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Activating awakens and enables components before it returns; deactivating disables them
    /// and stops their routines.
    void setActive(bool active);
    bool live() const { return live_; }
    /// Kept when a scene loads; roots only.
    bool survivesLoad() const { return survivesLoad_; }
    void setSurvivesLoad(bool survives) { survivesLoad_ = survives; }
    /// Hidden objects (made by the engine itself) are skipped by tools that list the scene.
    bool hidden() const { return hidden_; }
    void setHidden(bool hidden) { hidden_ = hidden; }
    uint64_t creationIndex() const { return creationIndex_; }
    bool destroyQueued() const { return destroyQueued_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    SceneObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    SceneObject& child(size_t i) const { return *children_[i]; }
    /// Child by name, or by a path of names separated by '/'.
    SceneObject* findChild(std::string_view path) const;
    /// Moves this object under `parent` (null: a root). With keepWorldPose the world position,
    /// rotation and scale stay as they were; otherwise the local ones do.
    void setParent(SceneObject* parent, bool keepWorldPose = true);
    bool isDescendantOf(const SceneObject& ancestor) const;
    /// Path of names from the root, for messages.
    std::string path() const;

    /// Creates a child object (active, inheriting liveness).
    SceneObject& createChild(std::string name);

    template <class T, class... Args>
    T& addComponent(Args&&... args);
    /// Adds a component made elsewhere (the registry's factories).
    Component& addComponent(std::unique_ptr<Component> component, const TypeInfo& type,
                            uint32_t hooks);
    /// What the world's registry knows of a C++ type, or null when it was never registered.
    const TypeInfo* typeInfoOf(std::type_index type) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class T>
    T* getComponent() const;
    Component* getComponent(const TypeInfo& type) const;
    template <class T>
    std::vector<T*> getComponents() const;
    /// Depth-first, this object first; inactive descendants only when asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;

    /// A token that turns false when this object is destroyed.
    const std::shared_ptr<bool>& lifeToken() const;

private:
    friend class World;
    void setLiveRecursive(bool live);

    World& world_;
    std::string name_;
    std::string tag_ = "Untagged";
    Transform transform_;
    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    uint64_t creationIndex_;
    int64_t liveIndex_ = -1;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool live_ = false;
    bool survivesLoad_ = false;
    bool hidden_ = false;
    bool destroyQueued_ = false;
    mutable std::shared_ptr<bool> alive_;
};

template <class T, class... Args>
T& SceneObject::addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    const TypeInfo* info = typeInfoOf(std::type_index(typeid(T)));
    return static_cast<T&>(
        addComponent(std::move(c), info ? *info : TypeInfo::anonymous(), hooksOf<T>()));
}

template <class T>
T* SceneObject::getComponent() const {
    for (const auto& c : components_)
        if (!c->destroyed())
            if (T* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (!c->destroyed())
            if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* SceneObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && live_ && !activeInHierarchy_) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (const auto& child : children_)
        if (T* t = child->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && live_ && !activeInHierarchy_) return out;
    for (T* t : getComponents<T>())
        out.push_back(t);
    for (const auto& child : children_)
        for (T* t : child->getComponentsInChildren<T>(includeInactive))
            out.push_back(t);
    return out;
}

template <class T>
T* Component::getComponent() const {
    return object_->getComponent<T>();
}

}  // namespace engine
