#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/data/DictionaryExtraWords.h"
#include "core/data/Player.h"

namespace TARVO::Utils {

// The two save files outside the preferences store, in the persistent data folder:
// "/player.save" (a player record from before the record moved into the preferences store; only
// read, to migrate it) and "/dictionaryExtraWords.save" (the extra words found; read and written).
//
// File format (all integers little-endian):
//
//   offset  size  content
//   0       4     magic "VKSV"
//   4       2     format version, 1
//   6       4     payload length N
//   10      N     payload
//   10+N    4     CRC-32 (IEEE 802.3, as zlib) of bytes 0 .. 10+N-1
//
//   payload  = string typeName ("Player" or "DictionaryExtraWords"), u32 fieldCount, field * fieldCount
//   field    = string name, u8 kind, value
//   kind 1   = int32
//   kind 2   = u32 count, int32 * count
//   kind 3   = u32 count, string * count
//   string   = u32 byte length, UTF-8 bytes
//
// Fields carry the record's member names (the fifteen player names; "wordList"). A reader takes the
// fields it knows, skips unknown names of a known kind, and leaves absent fields at the record's
// default. Anything else (bad magic, a newer version, a length that does not match the file, a bad
// checksum, a field of the wrong kind, a truncated value, another type name) makes the whole file
// unreadable. The file is written whole through the atomic-file helper, so it is never half new.
class SaveSystem {
public:
    static constexpr std::string_view kPlayerFileName = "/player.save";
    static constexpr std::string_view kDictionaryExtraWordsFileName = "/dictionaryExtraWords.save";
    static constexpr uint16_t kFormatVersion = 1;

    // The record in the legacy player file, or nothing (missing or unreadable file; logged, and the
    // bare error text stored under "saveSystemLoadingErrorLog" for the start-up report).
    static std::optional<Core::Data::Player> LoadPlayerData();
    // The extra words found, or nothing (missing or unreadable file; logged).
    static std::optional<Core::Data::DictionaryExtraWords> LoadDictionaryExtraWords();
    // Replaces the extra-words file; false (and *error) when it could not be written, in which case
    // the file holds what it held before.
    static bool SaveDictionaryExtraWords(const Core::Data::DictionaryExtraWords& data, std::string* error = nullptr);

    // Full paths: the data folder's path with the file name appended as written.
    static std::string PlayerFilePath();
    static std::string DictionaryExtraWordsFilePath();

    // The codec itself, for the loaders above, tools and tests.
    static std::string EncodePlayer(const Core::Data::Player& player);
    static std::string EncodeDictionaryExtraWords(const Core::Data::DictionaryExtraWords& data);
    static std::optional<Core::Data::Player> DecodePlayer(std::string_view bytes, std::string* error = nullptr);
    static std::optional<Core::Data::DictionaryExtraWords> DecodeDictionaryExtraWords(std::string_view bytes,
                                                                                      std::string* error = nullptr);
    static uint32_t Crc32(std::string_view bytes);
};

}  // namespace TARVO::Utils
