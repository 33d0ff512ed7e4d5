#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/crypto/Bytes.h"

namespace Engine::Crypto {

// Standard alphabet (A-Z a-z 0-9 + /) with '=' padding and no line breaks.
std::string Base64Encode(ByteView bytes);
inline std::string Base64Encode(std::string_view text) {
    return Base64Encode(AsBytes(text));
}

// Accepts exactly what Base64Encode writes; ASCII whitespace anywhere is skipped, as the .NET
// decoder the old saves were written for does. Anything else (a foreign character, a missing or
// misplaced '=', a length that is not a multiple of four) is an error: nullopt and a message.
std::optional<Bytes> Base64Decode(std::string_view text, std::string* error = nullptr);

}  // namespace Engine::Crypto
