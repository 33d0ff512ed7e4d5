#include "engine/crypto/Sha1.h"

#include <openssl/evp.h>

#include <memory>
#include <string>

namespace Engine::Crypto {
namespace {

struct MdCtxDeleter {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
using MdCtx = std::unique_ptr<EVP_MD_CTX, MdCtxDeleter>;

// SHA-1 over the concatenation of the parts.
Sha1Digest Sha1Parts(std::initializer_list<ByteView> parts) {
    Sha1Digest digest{};
    MdCtx ctx(EVP_MD_CTX_new());
    unsigned int size = 0;
    // SHA-1 over memory cannot fail short of an allocation failure; then the digest stays zero,
    // which no caller can confuse with a real key because decryption will simply fail.
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha1(), nullptr) != 1) return digest;
    for (ByteView part : parts)
        if (!part.empty()) EVP_DigestUpdate(ctx.get(), part.data(), part.size());
    EVP_DigestFinal_ex(ctx.get(), digest.data(), &size);
    return digest;
}

}  // namespace

Sha1Digest Sha1(ByteView bytes) {
    return Sha1Parts({bytes});
}

std::optional<Bytes> Pbkdf1Sha1(ByteView password, ByteView salt, int iterations, size_t outLen) {
    constexpr size_t kMaxBlocks = 1000;
    if (iterations < 1 || outLen > kMaxBlocks * kSha1Size) return std::nullopt;

    Sha1Digest base = Sha1Parts({password, salt});
    for (int round = 2; round < iterations; ++round) base = Sha1(base);

    Bytes out;
    out.reserve(outLen);
    for (size_t block = 0; out.size() < outLen; ++block) {
        const std::string prefix = block == 0 ? std::string() : std::to_string(block);
        const Sha1Digest digest = Sha1Parts({AsBytes(prefix), base});
        const size_t take = std::min(kSha1Size, outLen - out.size());
        out.insert(out.end(), digest.begin(), digest.begin() + static_cast<std::ptrdiff_t>(take));
    }
    return out;
}

}  // namespace Engine::Crypto
