#pragma once

#include <type_traits>

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Object.h"

namespace Engine {

// The one-live-object rule of service components (event hub, data manager, game manager, ...):
// the first object to claim becomes the instance, a later copy (say, from reloading the first
// scene) destroys its own node and the existing one stays.
//
// The instance is held by a weak handle and never cleared by hand. While the object lives it is
// the instance; once it is really gone (the runtime that owned it was torn down, as every test
// fixture does) Instance() reads null instead of pointing at freed memory, and the next object
// to claim takes over.
//
//     void Awake() override {
//         if (!Engine::SingleInstance<DataManager>::Claim(this)) return;
//         GetNode()->DontDestroyOnLoad();
//         ...
//     }
template <class T>
class SingleInstance {
public:
    // True when self is (now) the instance. False when another live instance exists: self's
    // node is marked for destruction and the caller should stop setting itself up.
    static bool Claim(T* self) {
        static_assert(std::is_base_of_v<Component, T>, "SingleInstance is for components");
        T* existing = Instance();
        if (existing && existing != self) {
            if (Node* node = self->GetNode())
                node->Destroy();
            else
                self->Destroy();
            return false;
        }
        current = self;
        return true;
    }

    // The live instance, or null when none has claimed yet or the last one is gone or going.
    static T* Instance() {
        T* object = current.Get();
        if (!object || object->IsDestroying()) return nullptr;
        if (Node* node = object->GetNode(); node && node->IsDestroying()) return nullptr;
        return object;
    }

private:
    static inline Ref<T> current;
};

}  // namespace Engine
