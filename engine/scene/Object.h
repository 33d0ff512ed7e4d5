#pragma once

#include <cstdint>
#include <memory>

namespace Engine {

class Object;

// Shared between an object and every handle to it; cleared when the object is gone.
struct ObjectLife {
    Object* object = nullptr;
};

// Base of nodes and components: identity plus the life token weak handles read.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint64_t InstanceId() const { return instanceId; }
    const std::shared_ptr<ObjectLife>& LifeToken() const { return life; }
    // True from the moment Destroy was asked for, before the end-of-frame sweep frees it.
    bool IsDestroying() const { return destroying; }

protected:
    friend class Runtime;
    friend class Node;
    // Called first thing in the most derived destructor path so handles read null at once.
    void Expire() { life->object = nullptr; }
    bool destroying = false;

private:
    std::shared_ptr<ObjectLife> life;
    uint64_t instanceId;
};

// Weak handle: reads null once the object has been destroyed, so a view can safely ask
// "is my target still there" instead of holding a dangling pointer.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : life(object ? object->LifeToken() : nullptr) {}  // NOLINT: implicit by design
    template <class U>
    Ref(const Ref<U>& other) : life(other.Token()) {
        static_assert(std::is_base_of_v<T, U>, "Ref can only widen");
    }

    T* Get() const { return life && life->object ? static_cast<T*>(life->object) : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() { life.reset(); }
    const std::shared_ptr<ObjectLife>& Token() const { return life; }

private:
    std::shared_ptr<ObjectLife> life;
};

}  // namespace Engine
