#pragma once

#include <optional>
#include <string>

#include "engine/crypto/Bytes.h"

namespace Engine::Crypto {

inline constexpr size_t kAes256KeySize = 32;
inline constexpr size_t kAesBlockSize = 16;

enum class AesPadding { Pkcs7, None };

// AES-256 in CBC mode. The key must be 32 bytes and the IV 16; with AesPadding::None the data must
// be a whole number of blocks. Every failure (wrong sizes, and on decryption bad padding, which is
// also what a wrong key or IV looks like) returns nullopt with a message; nothing throws.
std::optional<Bytes> AesCbcEncrypt(ByteView key, ByteView iv, ByteView data, std::string* error = nullptr,
                                   AesPadding padding = AesPadding::Pkcs7);
std::optional<Bytes> AesCbcDecrypt(ByteView key, ByteView iv, ByteView data, std::string* error = nullptr,
                                   AesPadding padding = AesPadding::Pkcs7);

}  // namespace Engine::Crypto
