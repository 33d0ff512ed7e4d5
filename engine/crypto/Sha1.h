#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/crypto/Bytes.h"

namespace Engine::Crypto {

inline constexpr size_t kSha1Size = 20;
using Sha1Digest = std::array<uint8_t, kSha1Size>;

Sha1Digest Sha1(ByteView bytes);
inline Sha1Digest Sha1(std::string_view text) {
    return Sha1(AsBytes(text));
}

// Key derivation of PKCS #5 v1.5 (PBKDF1) with SHA-1, stretched past one digest the way .NET's
// PasswordDeriveBytes does it, because the save key of older installs was made that way.
//
// What is computed, for one call on a fresh deriver:
//   base    = SHA1(password || salt), hashed again until it has gone through
//             max(iterations - 1, 1) rounds in total
//   block 0 = SHA1(base)                   (for iterations >= 2 this is the plain PBKDF1 result)
//   block k = SHA1(decimal(k) || base)     for k = 1, 2, ... 999; decimal(k) is k in ASCII digits
//   result  = the first outLen bytes of block 0 || block 1 || ...
// So with 100 iterations a 32-byte key is the digest after 100 rounds followed by the first 12
// bytes of SHA1("1" || digest after 99 rounds). With iterations == 1 the first block has had two
// rounds, not one: that is the .NET behaviour, kept on purpose. What .NET does over several
// GetBytes calls on the same object is not reproduced; derive everything in one call.
//
// nullopt when iterations < 1 or outLen exceeds the 1000 blocks .NET can produce (20000 bytes).
std::optional<Bytes> Pbkdf1Sha1(ByteView password, ByteView salt, int iterations, size_t outLen);

}  // namespace Engine::Crypto
