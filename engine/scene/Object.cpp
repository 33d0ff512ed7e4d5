/*
 * Hands out increasing instance ids and ties a shared life token to the object's lifetime.
 */
#include "engine/scene/Object.h"

#include <atomic>

namespace Engine {

namespace {
std::atomic<uint64_t> nextInstanceId{1};
}

Object::Object() : life(std::make_shared<ObjectLife>()), instanceId(nextInstanceId++) {
    life->object = this;
}

Object::~Object() {
    life->object = nullptr;
}

}  // namespace Engine
