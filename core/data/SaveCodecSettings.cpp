/*
 * Builds the passphrase, salt and IV that the save cipher uses, layering a settings file and then
 * environment variables over compiled-in defaults. The first call to Current() does this work
 * through Resolve() and caches the result, while a value given to SetCurrent() takes precedence
 * over it. Both override steps edit a copy and adopt it only once Problem() finds nothing wrong,
 * so a refused source leaves the earlier values whole. One mutex guards the explicit and the
 * cached settings.
 */
#include "core/data/SaveCodecSettings.h"

#include <cstdlib>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"

namespace Core::Data {

namespace {

// The values every existing save was written with.
constexpr const char* kDefaultPassphrase = "Vokarin.Kayit-2019";
constexpr const char* kDefaultSalt = "";
constexpr const char* kDefaultIv = "vk7r1nsave4iv0q2";

struct CurrentState {
    std::mutex mutex;
    std::optional<SaveCodecSettings> explicitSettings;
    std::optional<SaveCodecSettings> resolved;
};

CurrentState& State() {
    static CurrentState state;
    return state;
}

// The environment comes second so that it wins over the file. A refused source is logged and the
// other one still applies, because each starts from whatever the settings already hold.
SaveCodecSettings Resolve() {
    SaveCodecSettings settings = SaveCodecSettings::Defaults();
    std::string error;
    if (const char* file = std::getenv("VOKARIN_SAVE_CODEC_FILE"); file && *file) {
        if (!settings.ApplyFile(file, &error)) Engine::Log::Error("save codec settings file refused: " + error);
    }
    if (!settings.ApplyEnvironment(&error)) Engine::Log::Error("save codec setting refused: " + error);
    return settings;
}

}  // namespace

SaveCodecSettings SaveCodecSettings::Defaults() {
    return {kDefaultPassphrase, kDefaultSalt, kDefaultIv};
}

SaveCodecSettings SaveCodecSettings::Current() {
    CurrentState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.explicitSettings) return *state.explicitSettings;
    // Runs with the mutex held, so nothing that Resolve() calls may call Current() or
    // SetCurrent(): std::mutex cannot be locked twice by one thread.
    if (!state.resolved) state.resolved = Resolve();
    return *state.resolved;
}

void SaveCodecSettings::SetCurrent(std::optional<SaveCodecSettings> settings) {
    CurrentState& state = State();
    std::lock_guard lock(state.mutex);
    state.explicitSettings = std::move(settings);
    // Dropping the cache makes the next Current() after a nullopt read the file and the
    // environment again.
    state.resolved.reset();
}

std::string SaveCodecSettings::Problem() const {
    if (passphrase.empty()) return "the passphrase is empty";
    if (iv.size() != kIvSize) return "the IV is " + std::to_string(iv.size()) + " bytes, not 16";
    return {};
}

bool SaveCodecSettings::ApplyFile(const std::filesystem::path& file, std::string* error) {
    std::string readError;
    const std::optional<std::string> text = Engine::AtomicFile::ReadAll(file, &readError);
    if (!text) {
        if (error) *error = file.string() + ": " + readError;
        return false;
    }
    // All or nothing: a file with a good passphrase and a 12-byte iv changes neither. Keys the
    // file lacks keep their present value.
    SaveCodecSettings candidate = *this;
    try {
        const nlohmann::json j = nlohmann::json::parse(*text);
        if (!j.is_object()) throw std::runtime_error("not a JSON object");
        for (const auto& [key, target] : {std::pair{"passphrase", &candidate.passphrase},
                                          std::pair{"salt", &candidate.salt}, std::pair{"iv", &candidate.iv}}) {
            const auto it = j.find(key);
            if (it == j.end()) continue;
            if (!it->is_string()) throw std::runtime_error(std::string("\"") + key + "\" is not a string");
            *target = it->get<std::string>();
        }
    } catch (const std::exception& e) {
        if (error) *error = file.string() + ": " + e.what();
        return false;
    }
    if (std::string problem = candidate.Problem(); !problem.empty()) {
        if (error) *error = file.string() + ": " + problem;
        return false;
    }
    *this = std::move(candidate);
    return true;
}

bool SaveCodecSettings::ApplyEnvironment(std::string* error) {
    SaveCodecSettings candidate = *this;
    bool any = false;
    for (const auto& [name, target] :
         {std::pair{"VOKARIN_SAVE_PASSPHRASE", &candidate.passphrase}, std::pair{"VOKARIN_SAVE_SALT", &candidate.salt},
          std::pair{"VOKARIN_SAVE_IV", &candidate.iv}}) {
        // A variable that is set but empty counts as set, so an empty passphrase variable gets the
        // whole group refused.
        if (const char* value = std::getenv(name)) {
            *target = value;
            any = true;
        }
    }
    if (!any) return true;
    if (std::string problem = candidate.Problem(); !problem.empty()) {
        if (error) *error = "$VOKARIN_SAVE_*: " + problem;
        return false;
    }
    *this = std::move(candidate);
    return true;
}

}  // namespace Core::Data
