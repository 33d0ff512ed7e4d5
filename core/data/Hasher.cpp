#include "core/data/Hasher.h"

#include "engine/crypto/AesCbc.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/Sha1.h"

namespace TARVO::Utils {

namespace {

using Engine::Crypto::AsBytes;
using Engine::Crypto::Bytes;

std::optional<Bytes> DeriveKey(const Core::Data::SaveCodecSettings& settings, std::string* error) {
    if (std::string problem = settings.Problem(); !problem.empty()) {
        if (error) *error = "save codec settings: " + problem;
        return std::nullopt;
    }
    std::optional<Bytes> key = Engine::Crypto::Pbkdf1Sha1(AsBytes(settings.passphrase), AsBytes(settings.salt),
                                                          Hasher::kKeyIterations, Engine::Crypto::kAes256KeySize);
    if (!key && error) *error = "key derivation failed";
    return key;
}

}  // namespace

std::optional<std::string> Hasher::DoMeFavor(std::string_view plainText, std::string* error) {
    return DoMeFavor(plainText, Core::Data::SaveCodecSettings::Current(), error);
}

std::optional<std::string> Hasher::DoMeFavor(std::string_view plainText, const Core::Data::SaveCodecSettings& settings,
                                             std::string* error) {
    const std::optional<Bytes> key = DeriveKey(settings, error);
    if (!key) return std::nullopt;
    const std::optional<Bytes> cipher = Engine::Crypto::AesCbcEncrypt(*key, AsBytes(settings.iv), AsBytes(plainText), error);
    if (!cipher) return std::nullopt;
    return Engine::Crypto::Base64Encode(*cipher);
}

std::optional<std::string> Hasher::ThankYou(std::string_view cipherText, std::string* error) {
    return ThankYou(cipherText, Core::Data::SaveCodecSettings::Current(), error);
}

std::optional<std::string> Hasher::ThankYou(std::string_view cipherText, const Core::Data::SaveCodecSettings& settings,
                                            std::string* error) {
    const std::optional<Bytes> cipher = Engine::Crypto::Base64Decode(cipherText, error);
    if (!cipher) return std::nullopt;
    const std::optional<Bytes> key = DeriveKey(settings, error);
    if (!key) return std::nullopt;
    const std::optional<Bytes> plain = Engine::Crypto::AesCbcDecrypt(*key, AsBytes(settings.iv), *cipher, error);
    if (!plain) return std::nullopt;
    return Engine::Crypto::ToString(*plain);
}

}  // namespace TARVO::Utils
