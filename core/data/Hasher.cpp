/*
 * Encrypts and decrypts text along two mirrored paths: DoMeFavor derives the key, encrypts and
 * encodes to Base64, while ThankYou decodes, derives the same key and decrypts. The overloads
 * without settings pass on SaveCodecSettings::Current(). Both paths get their key from DeriveKey,
 * which checks the settings and then asks one cache shared by the whole process. The first step
 * that fails ends the call with nullopt, so no partial result comes out.
 */
#include "core/data/Hasher.h"

#include <cstddef>
#include <cstdint>
#include <mutex>

#include "engine/crypto/AesCbc.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/Sha1.h"

namespace TARVO::Utils {

namespace {

using Engine::Crypto::AsBytes;
using Engine::Crypto::Bytes;

// A hundred SHA-1 rounds are a good part of a save, and the passphrase and salt do not change
// while the game runs. The key of the last pair is kept in memory only (never written, never
// logged) and derived again when the settings change; the replaced key is wiped.
class DerivedKeyCache {
public:
    ~DerivedKeyCache() { Wipe(); }

    // The lock is held during derivation too, so threads that need the same new key wait for one
    // result instead of each repeating the rounds.
    std::optional<Bytes> Get(const Core::Data::SaveCodecSettings& settings, std::string* error) {
        std::lock_guard lock(mutex);
        if (key && passphrase == settings.passphrase && salt == settings.salt && iterations == Hasher::kKeyIterations) {
            return key;
        }
        std::optional<Bytes> derived =
            Engine::Crypto::Pbkdf1Sha1(AsBytes(settings.passphrase), AsBytes(settings.salt), Hasher::kKeyIterations,
                                       Engine::Crypto::kAes256KeySize);
        // A failed derivation returns before Wipe(), so the previous key and its settings stay
        // cached together.
        if (!derived) {
            if (error) *error = "key derivation failed";
            return std::nullopt;
        }
        // The old key must be cleared before the assignment below, which could otherwise release
        // its buffer with the bytes still in it.
        Wipe();
        key = derived;
        passphrase = settings.passphrase;
        salt = settings.salt;
        iterations = Hasher::kKeyIterations;
        return derived;
    }

private:
    // Takes no lock itself: Get calls it with the mutex already held, and locking a std::mutex
    // twice on one thread is not allowed.
    void Wipe() {
        if (!key) return;
        // Writing through volatile keeps the compiler from dropping the zeroing as useless just
        // before the buffer is released.
        volatile std::uint8_t* bytes = key->data();
        for (std::size_t i = 0; i < key->size(); ++i) bytes[i] = 0;
        key.reset();
    }

    std::mutex mutex;
    std::optional<Bytes> key;
    std::string passphrase;
    std::string salt;
    int iterations = 0;
};

std::optional<Bytes> DeriveKey(const Core::Data::SaveCodecSettings& settings, std::string* error) {
    // Checked on every call and before the cache, so unusable settings never reach the derivation
    // and the caller gets the specific problem.
    if (std::string problem = settings.Problem(); !problem.empty()) {
        if (error) *error = "save codec settings: " + problem;
        return std::nullopt;
    }
    static DerivedKeyCache cache;
    return cache.Get(settings, error);
}

}  // namespace

std::optional<std::string> Hasher::DoMeFavor(std::string_view plainText, std::string* error) {
    return DoMeFavor(plainText, Core::Data::SaveCodecSettings::Current(), error);
}

std::optional<std::string> Hasher::DoMeFavor(std::string_view plainText, const Core::Data::SaveCodecSettings& settings,
                                             std::string* error) {
    const std::optional<Bytes> key = DeriveKey(settings, error);
    if (!key) return std::nullopt;
    const std::optional<Bytes> cipher =
        Engine::Crypto::AesCbcEncrypt(*key, AsBytes(settings.iv), AsBytes(plainText), error);
    if (!cipher) return std::nullopt;
    return Engine::Crypto::Base64Encode(*cipher);
}

std::optional<std::string> Hasher::ThankYou(std::string_view cipherText, std::string* error) {
    return ThankYou(cipherText, Core::Data::SaveCodecSettings::Current(), error);
}

std::optional<std::string> Hasher::ThankYou(std::string_view cipherText, const Core::Data::SaveCodecSettings& settings,
                                            std::string* error) {
    // Decoding comes first, so text that is not Base64 fails without the cost of deriving a key.
    const std::optional<Bytes> cipher = Engine::Crypto::Base64Decode(cipherText, error);
    if (!cipher) return std::nullopt;
    const std::optional<Bytes> key = DeriveKey(settings, error);
    if (!key) return std::nullopt;
    const std::optional<Bytes> plain = Engine::Crypto::AesCbcDecrypt(*key, AsBytes(settings.iv), *cipher, error);
    if (!plain) return std::nullopt;
    return Engine::Crypto::ToString(*plain);
}

}  // namespace TARVO::Utils
