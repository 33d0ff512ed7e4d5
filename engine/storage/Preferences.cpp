/*
 * Holds the process-wide choice of preferences store behind a mutex: Instance hands out the
 * installed store or else a lazily created in-memory one.
 */
#include "engine/storage/Preferences.h"

#include <mutex>

#include "engine/core/Log.h"
#include "engine/storage/MemoryPreferences.h"

namespace Engine {
namespace {

struct Registry {
    std::mutex mutex;
    std::shared_ptr<IPreferences> installed;
    std::shared_ptr<IPreferences> fallback = std::make_shared<MemoryPreferences>();
    bool warned = false;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

IPreferences& Preferences::Instance() {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    if (r.installed) return *r.installed;
    if (!r.warned) {
        // Set once per process, so removing a store later does not repeat the warning.
        r.warned = true;
        Log::Warn("no preferences store installed; settings are kept in memory and lost at exit");
    }
    return *r.fallback;
}

// After the swap, store holds the previous pointer. Values already written to the fallback are not
// carried over. References from Instance do not own their store, so the returned pointer may be
// its last owner.
std::shared_ptr<IPreferences> Preferences::Install(std::shared_ptr<IPreferences> store) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    std::swap(r.installed, store);
    return store;
}

bool Preferences::IsInstalled() {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    return r.installed != nullptr;
}

}  // namespace Engine
