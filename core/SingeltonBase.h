#pragma once
#include "engine/core/World.h"

/// Base of components of which one instance is used at a time. The first instance to wake up
/// becomes the instance; later ones are left alone. Asking for the instance when there is none
/// finds an active one in the scene, or makes one on a hidden object that survives scene loads.
template <class T>
class SingeltonBase : public engine::Component {
public:
    static inline T* _instance = nullptr;

    static T* Instance() {
        if (_instance) return _instance;
        engine::World* world = engine::World::current();
        if (!world) return nullptr;
        if (T* found = world->findObjectOfType<T>()) {
            _instance = found;
        } else {
            engine::SceneObject& holder = world->createObject("");
            holder.setHidden(true);
            holder.setSurvivesLoad(true);
            _instance = &holder.addComponent<T>();
        }
        return _instance;
    }

    void awake() override {
        if (!_instance) _instance = static_cast<T*>(this);
    }
    void onDestroy() override {
        if (_instance == static_cast<T*>(this)) _instance = nullptr;
    }
};
