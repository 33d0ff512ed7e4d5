/*
 * Builds node trees from factories that are looked up by resource path in one process-wide map.
 * The public methods reach that map through TheRegistry and hold its mutex while they use it;
 * Instantiate alone lets go of it before running the factory.
 */
#include "engine/storage/Templates.h"

#include <map>
#include <mutex>

#include "engine/core/Log.h"

namespace Engine {
namespace {

struct Registry {
    std::mutex mutex;
    // The transparent comparator lets find take a string_view without building a std::string
    // first.
    std::map<std::string, Templates::Factory, std::less<>> factories;
};

Registry& TheRegistry() {
    // Created on first use, so registration also works during static initialization.
    static Registry registry;
    return registry;
}

}  // namespace

void Templates::Register(std::string path, Factory factory) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    r.factories.insert_or_assign(std::move(path), std::move(factory));
}

bool Templates::Has(std::string_view path) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    return r.factories.find(path) != r.factories.end();
}

Node* Templates::Instantiate(std::string_view path, Node* parent) {
    // Copied under the lock, so a concurrent Unregister or replacement cannot destroy the factory
    // while it runs.
    Factory factory;
    {
        Registry& r = TheRegistry();
        std::lock_guard lock(r.mutex);
        auto it = r.factories.find(path);
        if (it != r.factories.end()) factory = it->second;
    }
    // An empty std::function registered under the path also ends here.
    if (!factory) {
        Log::Error("no template registered for \"" + std::string(path) + "\"");
        return nullptr;
    }
    // Outside the lock: a template may instantiate others for its parts.
    return factory(parent);
}

void Templates::Unregister(std::string_view path) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    if (auto it = r.factories.find(path); it != r.factories.end()) r.factories.erase(it);
}

std::vector<std::string> Templates::RegisteredPaths() {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    std::vector<std::string> paths;
    for (const auto& [path, factory] : r.factories) paths.push_back(path);
    return paths;
}

}  // namespace Engine
