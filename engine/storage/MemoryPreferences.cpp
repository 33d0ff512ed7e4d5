/*
 * Keeps typed values in a map guarded by one mutex, which each public method takes. The setters
 * pass through Write, and Write and both deletes ask CheckWritable before touching the map, so a
 * refused change leaves the values as they were and only sets the error text.
 */
#include "engine/storage/MemoryPreferences.h"

#include <cmath>

namespace Engine {

bool MemoryPreferences::HasKey(std::string_view key) const {
    std::lock_guard lock(mutex);
    return values.find(key) != values.end();
}

// The caller must already hold the mutex. Clears the previous error when writing is allowed.
bool MemoryPreferences::CheckWritable() {
    if (failWrites) {
        lastError = failReason;
        return false;
    }
    lastError.clear();
    return true;
}

bool MemoryPreferences::DeleteKey(std::string_view key) {
    std::lock_guard lock(mutex);
    if (!CheckWritable()) return false;
    // Deleting a key that does not exist still counts as success.
    if (auto it = values.find(key); it != values.end()) values.erase(it);
    return true;
}

bool MemoryPreferences::DeleteAll() {
    std::lock_guard lock(mutex);
    if (!CheckWritable()) return false;
    values.clear();
    return true;
}

bool MemoryPreferences::Write(std::string_view key, Value value) {
    std::lock_guard lock(mutex);
    if (!CheckWritable()) return false;
    if (auto it = values.find(key); it != values.end())
        it->second = std::move(value);
    else
        values.emplace(std::string(key), std::move(value));
    return true;
}

int MemoryPreferences::GetInt(std::string_view key, int defaultValue) const {
    std::lock_guard lock(mutex);
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    // get_if gives null when another type is stored, and nothing is converted: after SetInt("a",
    // 3), GetFloat("a", 1.5f) returns 1.5.
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

bool MemoryPreferences::SetInt(std::string_view key, int value) {
    return Write(key, value);
}

float MemoryPreferences::GetFloat(std::string_view key, float defaultValue) const {
    std::lock_guard lock(mutex);
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

bool MemoryPreferences::SetFloat(std::string_view key, float value) {
    // NaN is refused ahead of the write check, so its message wins even while writes are set to
    // fail. Write locks the non-recursive mutex itself, so the lock here must stay inside this
    // branch.
    if (std::isnan(value)) {
        std::lock_guard lock(mutex);
        lastError = "cannot store NaN under '" + std::string(key) + "'";
        return false;
    }
    return Write(key, value);
}

std::string MemoryPreferences::GetString(std::string_view key, std::string_view defaultValue) const {
    std::lock_guard lock(mutex);
    auto it = values.find(key);
    if (it == values.end()) return std::string(defaultValue);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(defaultValue);
}

bool MemoryPreferences::SetString(std::string_view key, std::string_view value) {
    return Write(key, std::string(value));
}

std::string MemoryPreferences::LastError() const {
    std::lock_guard lock(mutex);
    return lastError;
}

// Leaves lastError alone; the reason shows up there only once a write or delete is refused.
void MemoryPreferences::FailWrites(bool fail, std::string reason) {
    std::lock_guard lock(mutex);
    failWrites = fail;
    failReason = std::move(reason);
}

size_t MemoryPreferences::Count() const {
    std::lock_guard lock(mutex);
    return values.size();
}

}  // namespace Engine
