/*
 * Encrypts and decrypts whole buffers with AES-256-CBC through OpenSSL's EVP interface. Both
 * public functions go through one routine that checks sizes, sets up a context, processes the data
 * in a single update and finishes it. No state survives a call, and failures come back as nullopt
 * plus an optional message.
 */
#include "engine/crypto/AesCbc.h"

#include <openssl/evp.h>

#include <climits>
#include <memory>

namespace Engine::Crypto {
namespace {

// Lets the unique_ptr free the context on each early return as well as on success.
struct CipherCtxDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxDeleter>;

// Gives each check a one-line exit; a null error pointer just drops the message.
std::optional<Bytes> Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return std::nullopt;
}

// The direction flag picks the message prefix, the length rule and the EVP mode; everything else
// is common to both ways.
std::optional<Bytes> Run(bool encrypt, ByteView key, ByteView iv, ByteView data, std::string* error,
                         AesPadding padding) {
    const char* what = encrypt ? "AES encryption" : "AES decryption";
    if (key.size() != kAes256KeySize)
        return Fail(error, std::string(what) + ": key is " + std::to_string(key.size()) + " bytes, not 32");
    if (iv.size() != kAesBlockSize)
        return Fail(error, std::string(what) + ": IV is " + std::to_string(iv.size()) + " bytes, not 16");
    // EVP takes lengths as int, and the extra block keeps written + tail within int too.
    if (data.size() > static_cast<size_t>(INT_MAX) - kAesBlockSize)
        return Fail(error, std::string(what) + ": data too large");
    // Padded encryption takes any length, but ciphertext is whole blocks in either padding mode.
    if ((padding == AesPadding::None || !encrypt) && data.size() % kAesBlockSize != 0)
        return Fail(error, std::string(what) + ": data length " + std::to_string(data.size()) +
                               " is not a multiple of the 16-byte block");

    CipherCtx ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return Fail(error, std::string(what) + ": out of memory");
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1)
        return Fail(error, std::string(what) + ": cipher setup failed");
    // Has to follow the init call, which sets the context up, and precede the first update.
    EVP_CIPHER_CTX_set_padding(ctx.get(), padding == AesPadding::Pkcs7 ? 1 : 0);

    // PKCS#7 adds 1 to 16 bytes, so a full 16-byte input grows to 32; one spare block covers the
    // worst case.
    Bytes out(data.size() + kAesBlockSize);
    int written = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &written, data.data(), static_cast<int>(data.size())) != 1)
        return Fail(error, std::string(what) + " failed");
    int tail = 0;
    // Appends after what the update wrote. When decrypting with padding, the update holds back the
    // last block so that its padding can be checked and removed here.
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &tail) != 1) {
        return Fail(error, encrypt ? std::string(what) + " failed"
                                   : std::string(what) + " failed: bad padding (wrong key, IV or damaged data)");
    }
    // Trims the spare room: 20 bytes encrypted with padding use a 36-byte buffer, of which 16 + 16
    // = 32 are kept.
    out.resize(static_cast<size_t>(written + tail));
    return out;
}

}  // namespace

std::optional<Bytes> AesCbcEncrypt(ByteView key, ByteView iv, ByteView data, std::string* error, AesPadding padding) {
    return Run(true, key, iv, data, error, padding);
}

std::optional<Bytes> AesCbcDecrypt(ByteView key, ByteView iv, ByteView data, std::string* error, AesPadding padding) {
    return Run(false, key, iv, data, error, padding);
}

}  // namespace Engine::Crypto
