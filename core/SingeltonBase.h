#pragma once
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

/// Base of components of which one instance serves at a time. The first one awakened becomes
/// the instance; later ones are left alone (neither destroyed nor made the instance). Asking
/// for Instance with none set finds one in the loaded scene, or makes one on a new, unnamed
/// object that survives scene loads. A destroyed instance clears itself, so no world's end
/// leaves it pointing at a gone component.
template <class T>
class SingeltonBase : public engine::Component {
public:
    static T& Instance(engine::World& world) {
        if (_instance) return *_instance;
        if (T* found = world.findObjectOfType<T>()) {
            _instance = found;
            return *found;
        }
        engine::SceneObject& holder = world.createObject();
        holder.setSurvivesLoad(true);
        // Made here, so awake() sees no instance and takes the role.
        return holder.addComponent<T>();
    }
    /// The instance, or null when none has been made or found.
    static T* instanceOrNull() { return _instance; }
    /// Forgets the instance (a fresh start of the game's statics).
    static void resetInstance() { _instance = nullptr; }

    void awake() override {
        if (!_instance) _instance = static_cast<T*>(this);
    }
    void onDestroy() override {
        if (_instance == this) _instance = nullptr;
    }

protected:
    bool isInstance() const { return _instance == this; }

private:
    static inline T* _instance = nullptr;
};
