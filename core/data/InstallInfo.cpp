/*
 * Keeps the facts about this installation in the preferences store and reads them back.
 * RecordThisRun writes the first version, the first start time and a mark for the running version;
 * the getters and the version check rely on those entries and fall back to defaults when it has
 * not run. The install id is separate and is made the first time it is asked for. The object holds
 * no state, so every instance gives the same answers.
 */
#include "core/data/InstallInfo.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <iterator>
#include <optional>
#include <random>
#include <string_view>

#include "core/data/Constants.h"
#include "core/data/GameClock.h"
#include "core/data/GameContext.h"
#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"

namespace Core::Data {

namespace {

Engine::IPreferences& Prefs() {
    return Engine::Preferences::Instance();
}

// Accepts a number only if it takes up the whole text: "", "12a", " 12" and values beyond 64 bits
// all give nullopt.
std::optional<int64_t> ParseInt64(const std::string& text) {
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

void InstallInfo::RecordThisRun() const {
    Engine::IPreferences& prefs = Prefs();
    const std::string version = GameContext::AppVersion();
    if (!prefs.HasKey(PrefKeys::InitialInstallAppVersion)) prefs.SetString(PrefKeys::InitialInstallAppVersion, version);
    // Kept as text because milliseconds do not fit a 32-bit int: 21 May 2019 is already
    // 1558396800000.
    if (!prefs.HasKey(PrefKeys::AppInstallTimeStamp))
        prefs.SetString(PrefKeys::AppInstallTimeStamp, std::to_string(GameClock::NowUnixMilliseconds()));
    // The version string is itself the key, so marks of earlier versions remain beside it;
    // IsAppInstalledBefore12700 looks for these marks.
    prefs.SetInt(version, 1);
}

std::string InstallInfo::GetUuid() const {
    const std::string stored = Prefs().GetString(PrefKeys::Uuid);
    if (!stored.empty()) return stored;
    // Not from the game's seeded random source: a replayed session must not reuse an install id.
    std::random_device device;
    std::array<uint8_t, 16> bytes{};
    for (size_t i = 0; i < bytes.size(); i += 4) {
        const uint32_t word = device();
        // Each 32-bit word fills four bytes, lowest byte first, so four draws make up the 16
        // bytes.
        for (size_t k = 0; k < 4; ++k) bytes[i + k] = static_cast<uint8_t>(word >> (8 * k));
    }
    // The high half of byte 6 becomes the version digit 4: 0xAB turns into 0x4B.
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);
    // The top two bits of byte 8 become binary 10, the UUID variant: 0xFF turns into 0xBF.
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string uuid;
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Dashes before bytes 4, 6, 8 and 10 give the 8-4-4-4-12 grouping, 36 characters in all.
        if (i == 4 || i == 6 || i == 8 || i == 10) uuid += '-';
        uuid += kHex[bytes[i] >> 4];
        uuid += kHex[bytes[i] & 0x0F];
    }
    Prefs().SetString(PrefKeys::Uuid, uuid);
    return uuid;
}

std::string InstallInfo::GetInitialInstallAppVersion() const {
    return Prefs().GetString(PrefKeys::InitialInstallAppVersion, "0.0");
}

int64_t InstallInfo::GetAppInstallTimeStamp() const {
    // A missing stamp reads as "0" and gives 0 quietly; only text that does not parse is logged.
    const std::string text = Prefs().GetString(PrefKeys::AppInstallTimeStamp, "0");
    if (const std::optional<int64_t> value = ParseInt64(text)) return *value;
    Engine::Log::Warn("appInstallTimeStamp is not a number: " + text);
    return 0;
}

int InstallInfo::GetTotalDaysSinceInstall() const {
    const std::chrono::sys_days installDay{GameClock::UtcDate(GetAppInstallTimeStamp())};
    const std::chrono::sys_days today{GameClock::LocalToday()};
    return static_cast<int>((today - installDay).count());
}

bool InstallInfo::IsAppInstalledBefore12700() const {
    // The spelling must match the keys RecordThisRun wrote, since the lookup is by exact string:
    // "1.9" and "1.9.1" are separate entries. One mark is enough, whichever version ran first.
    static constexpr std::string_view kVersions[] = {
        "1.26.10", "1.26.00", "1.25.00", "1.24.00", "1.23.00", "1.22.00", "1.21.00", "1.20.00", "1.19.00",
        "1.18.00", "1.17.00", "1.16.00", "1.15.00", "1.14.10", "1.14.00", "1.13.00", "1.12.00", "1.11",
        "1.10",    "1.9.1",   "1.9",     "1.8.1",   "1.8",     "1.7",     "1.6",     "1.5",     "1.4.2",
        "1.4.1",   "1.4",     "1.3",     "1.2",     "1.1.2",   "1.1",     "1.0"};
    return std::any_of(std::begin(kVersions), std::end(kVersions),
                       [](std::string_view version) { return Prefs().GetInt(version) == 1; });
}

}  // namespace Core::Data
