#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Core::Data {

// The secrets of the player-record cipher. They are not part of the record; every build that reads
// the same saves (desktop, a phone build) must use the same three values, so they live here and
// nowhere else.
//
// The defaults are compiled in. A build can override them without a code change:
//   - a settings file named by $VOKARIN_SAVE_CODEC_FILE, a JSON object with any of the keys
//     "passphrase", "salt" and "iv";
//   - then $VOKARIN_SAVE_PASSPHRASE, $VOKARIN_SAVE_SALT and $VOKARIN_SAVE_IV, each taking precedence.
// An override that is not usable (empty passphrase, an IV that is not 16 bytes, an unreadable file)
// is refused with one log line and the value before it stays.
struct SaveCodecSettings {
    std::string passphrase;  // UTF-8 text; the AES key is derived from it
    std::string salt;        // empty: the saves have always been written without one
    std::string iv;          // exactly 16 bytes

    static constexpr size_t kIvSize = 16;

    static SaveCodecSettings Defaults();
    // Defaults with the settings file and environment applied; read once, then cached.
    static SaveCodecSettings Current();
    // Replaces what Current() returns (tests, or a build that wires its own source); nullopt goes
    // back to the defaults-plus-overrides.
    static void SetCurrent(std::optional<SaveCodecSettings> settings);

    // Applies the keys found in a JSON settings file; false (and *error) when it cannot be used.
    bool ApplyFile(const std::filesystem::path& file, std::string* error = nullptr);
    // Applies $VOKARIN_SAVE_* variables that are set; false when one was refused.
    bool ApplyEnvironment(std::string* error = nullptr);

    // Empty when usable, else what is wrong.
    std::string Problem() const;

    bool operator==(const SaveCodecSettings&) const = default;
};

}  // namespace Core::Data
