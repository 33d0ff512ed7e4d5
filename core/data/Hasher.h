#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/data/SaveCodecSettings.h"

namespace TARVO::Utils {

// The cipher of the stored player record: AES-256-CBC with PKCS #7 padding, keyed by PBKDF1-SHA-1
// (100 rounds, stretched to 32 bytes the .NET way) from the codec passphrase, with the codec IV, and
// the cipher bytes in standard Base64. Old installs wrote their records this way, so none of it may
// change; the secrets come from SaveCodecSettings.
class Hasher {
public:
    static constexpr int kKeyIterations = 100;

    // Encrypts UTF-8 text; nullopt (and *error) only when the codec settings are unusable.
    static std::optional<std::string> DoMeFavor(std::string_view plainText, std::string* error = nullptr);
    static std::optional<std::string> DoMeFavor(std::string_view plainText,
                                                const Core::Data::SaveCodecSettings& settings,
                                                std::string* error = nullptr);

    // Decrypts what DoMeFavor wrote; nullopt (and *error) for text that is not Base64, not a whole
    // number of blocks, or does not decrypt with these settings.
    static std::optional<std::string> ThankYou(std::string_view cipherText, std::string* error = nullptr);
    static std::optional<std::string> ThankYou(std::string_view cipherText,
                                               const Core::Data::SaveCodecSettings& settings,
                                               std::string* error = nullptr);
};

}  // namespace TARVO::Utils
