#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace Engine {

// Key-value store of the game's settings and counters: int, float and string values by key.
//
// Values keep their type. Reading a key that holds a value of another type returns the default
// given to the getter, exactly as if the key were missing (HasKey still says true); a setter
// replaces the value whatever type it had. Floats are stored exactly; NaN cannot be stored.
//
// Writes report their outcome: true means the value is stored (for a persistent store: on the
// disk); false means nothing changed, neither in the store nor in what the getters return, and
// LastError() says why. LastError() is empty after a write that succeeded.
class IPreferences {
public:
    virtual ~IPreferences() = default;

    virtual bool HasKey(std::string_view key) const = 0;
    virtual bool DeleteKey(std::string_view key) = 0;
    virtual bool DeleteAll() = 0;

    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual bool SetInt(std::string_view key, int value) = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
    virtual bool SetFloat(std::string_view key, float value) = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;
    virtual bool SetString(std::string_view key, std::string_view value) = 0;

    virtual std::string LastError() const = 0;
};

// The store the game reads and writes through. The app installs the on-disk store at start-up;
// tests install a MemoryPreferences.
class Preferences {
public:
    // The installed store; before anything is installed, a process-wide in-memory store (with a
    // warning in the log the first time, as nothing written there survives the run).
    static IPreferences& Instance();
    // Installs store (nullptr goes back to the in-memory fallback) and returns the previous one.
    static std::shared_ptr<IPreferences> Install(std::shared_ptr<IPreferences> store);
    static bool IsInstalled();
};

}  // namespace Engine
