#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <variant>

#include "engine/storage/Preferences.h"

namespace Engine {

// Preferences kept in memory only, with the same type rules as the on-disk store. For tests, and
// for the fallback before a store is installed. FailWrites lets a test play a disk that refuses
// writes.
class MemoryPreferences final : public IPreferences {
public:
    using Value = std::variant<int, float, std::string>;

    bool HasKey(std::string_view key) const override;
    bool DeleteKey(std::string_view key) override;
    bool DeleteAll() override;
    int GetInt(std::string_view key, int defaultValue = 0) const override;
    bool SetInt(std::string_view key, int value) override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    bool SetFloat(std::string_view key, float value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    bool SetString(std::string_view key, std::string_view value) override;
    std::string LastError() const override;

    // While on, every write fails with reason and changes nothing.
    void FailWrites(bool fail, std::string reason = "simulated write failure");
    size_t Count() const;

private:
    bool Write(std::string_view key, Value value);
    bool CheckWritable();

    mutable std::mutex mutex;
    std::map<std::string, Value, std::less<>> values;
    bool failWrites = false;
    std::string failReason;
    std::string lastError;
};

}  // namespace Engine
