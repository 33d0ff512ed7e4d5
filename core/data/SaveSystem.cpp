/*
 * Turns the player record and the extra-words list into checksummed binary files and back. On the
 * way out, an Encode method writes named, typed fields through Writer, and Frame() wraps them in
 * header and checksum. On the way in, Unframe() checks that wrapping first, then ReadRecord()
 * walks the payload with a Reader and hands each field to the caller's lambda. The Load and Save
 * methods add paths, logging and file access. A flag shared by loading and saving extra words
 * keeps an undecodable file from being overwritten before it has been renamed.
 */
#include "core/data/SaveSystem.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>

#include "core/data/Constants.h"
#include "core/data/GameClock.h"
#include "core/data/PersistentDataPath.h"
#include "engine/core/Log.h"
#include "engine/core/Printer.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/Preferences.h"

namespace TARVO::Utils {

namespace {

using Core::Data::DictionaryExtraWords;
using Core::Data::Player;
using Core::Data::PlayerFields;

constexpr char kMagic[4] = {'V', 'K', 'S', 'V'};
// Four magic bytes, two for the version and four for the payload length; with the checksum, even
// an empty payload makes a file of 14 bytes.
constexpr size_t kHeaderSize = 10;
constexpr size_t kChecksumSize = 4;
constexpr std::string_view kPlayerType = "Player";
constexpr std::string_view kExtraWordsType = "DictionaryExtraWords";

// These numbers are stored in the files, so existing ones must not change. A new kind also needs a
// case in SkipValue() and a wider range in KnownKind().
enum class Kind : uint8_t { Int32 = 1, Int32List = 2, StringList = 3 };

class Writer {
public:
    void U8(uint8_t v) { bytes.push_back(static_cast<char>(v)); }
    void U16(uint16_t v) {
        for (int i = 0; i < 2; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
    }
    // Shifting instead of copying memory gives the low byte first on any machine: 300 is written
    // as 2C 01 00 00.
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
    }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void String(std::string_view text) {
        U32(static_cast<uint32_t>(text.size()));
        bytes.append(text);
    }
    std::string bytes;
};

// Every read is bounds-checked; the first failure sticks and names what was being read.
class Reader {
public:
    explicit Reader(std::string_view data) : data(data) {}

    bool Ok() const { return error.empty(); }
    const std::string& Error() const { return error; }
    bool AtEnd() const { return at == data.size(); }
    // Keeps the first message only, since later failures merely follow from it. After that each
    // read returns zero or an empty string without moving the cursor, so callers may read several
    // values and check Ok() once.
    void Fail(std::string what) {
        if (error.empty()) error = std::move(what);
    }

    uint8_t U8(const char* what) {
        if (!Need(1, what)) return 0;
        return static_cast<uint8_t>(data[at++]);
    }
    uint32_t U32(const char* what) {
        if (!Need(4, what)) return 0;
        uint32_t v = 0;
        // The inner cast to uint8_t matters: where char is signed, a byte such as 0xF0 would
        // otherwise widen to 0xFFFFFFF0 and spoil the higher bits.
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(data[at + i])) << (8 * i);
        at += 4;
        return v;
    }
    int32_t I32(const char* what) { return static_cast<int32_t>(U32(what)); }
    std::string String(const char* what) {
        const uint32_t length = U32(what);
        if (!Need(length, what)) return {};
        std::string text(data.substr(at, length));
        at += length;
        return text;
    }
    // A count of items of at least minItemSize bytes each that must fit in what is left.
    uint32_t Count(const char* what, size_t minItemSize) {
        const uint32_t count = U32(what);
        // Rejects an impossible count before the caller's loop starts: 1000 items of at least 4
        // bytes cannot fit in 20 remaining bytes. The product is taken in 64 bits so that a huge
        // count cannot wrap round and pass.
        if (Ok() && static_cast<uint64_t>(count) * minItemSize > data.size() - at) {
            Fail(std::string("truncated ") + what);
            return 0;
        }
        return count;
    }

private:
    bool Need(size_t n, const char* what) {
        if (!Ok()) return false;
        // The cursor never passes the end, so this subtraction cannot go below zero, whereas at +
        // n could overflow for a huge n.
        if (data.size() - at < n) {
            Fail(std::string("truncated ") + what);
            return false;
        }
        return true;
    }

    std::string_view data;
    size_t at = 0;
    std::string error;
};

const std::array<uint32_t, 256>& CrcTable() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            // One step per bit of the index, using the reflected CRC-32 polynomial. Index 128 is
            // halved seven times to 1, and the eighth step turns that into 0xEDB88320.
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    return table;
}

std::string Frame(const std::string& payload) {
    Writer w;
    w.bytes.append(kMagic, sizeof kMagic);
    w.U16(SaveSystem::kFormatVersion);
    w.U32(static_cast<uint32_t>(payload.size()));
    w.bytes.append(payload);
    w.U32(SaveSystem::Crc32(w.bytes));
    return w.bytes;
}

// The payload inside a checked frame, or nullopt with *error.
std::optional<std::string_view> Unframe(std::string_view bytes, std::string* error) {
    auto fail = [&](std::string message) -> std::optional<std::string_view> {
        if (error) *error = std::move(message);
        return std::nullopt;
    };
    if (bytes.size() < kHeaderSize + kChecksumSize) return fail("file is too short to be a save file");
    if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return fail("not a save file (bad magic)");
    // Exactly the six bytes that follow the magic: 1 + 1 + 4 are read, so these reads cannot fail
    // and Ok() need not be asked.
    Reader header(bytes.substr(4, 6));
    const uint32_t versionLow = header.U8("version");
    const uint32_t version = versionLow | (static_cast<uint32_t>(header.U8("version")) << 8);
    const uint32_t length = header.U32("length");
    // The version is judged before length and checksum, so that a file in another format is
    // reported as such even if it is laid out differently past this point.
    if (version != SaveSystem::kFormatVersion)
        return fail("save file format version " + std::to_string(version) + " is not supported");
    // A payload of 20 bytes needs a file of exactly 34; both a cut-off file and one with extra
    // bytes are refused.
    if (static_cast<uint64_t>(length) + kHeaderSize + kChecksumSize != bytes.size())
        return fail("save file length does not match its header");
    Reader trailer(bytes.substr(bytes.size() - kChecksumSize));
    const uint32_t stored = trailer.U32("checksum");
    if (stored != SaveSystem::Crc32(bytes.substr(0, bytes.size() - kChecksumSize)))
        return fail("save file checksum mismatch");
    // A view into the caller's buffer, not a copy, so that buffer must outlive it.
    return bytes.substr(kHeaderSize, length);
}

// Reads one field's value of the given kind past the cursor without keeping it.
void SkipValue(Reader& r, Kind kind) {
    switch (kind) {
        case Kind::Int32:
            r.I32("int value");
            return;
        case Kind::Int32List: {
            const uint32_t n = r.Count("int list", 4);
            for (uint32_t i = 0; i < n && r.Ok(); ++i) r.I32("int list");
            return;
        }
        case Kind::StringList: {
            const uint32_t n = r.Count("string list", 4);
            for (uint32_t i = 0; i < n && r.Ok(); ++i) r.String("string list");
            return;
        }
    }
    r.Fail("unknown field kind " + std::to_string(static_cast<int>(kind)));
}

bool KnownKind(uint8_t kind) {
    return kind >= 1 && kind <= 3;
}

// Walks the fields after the type name; onField returns false when it did not take the field.
template <class OnField>
bool ReadRecord(std::string_view payload, std::string_view expectedType, std::string* error, OnField&& onField) {
    Reader r(payload);
    const std::string type = r.String("type name");
    if (r.Ok() && type != expectedType)
        r.Fail("save file holds a \"" + type + "\", not a \"" + std::string(expectedType) + "\"");
    // Five bytes is the smallest possible start of a field: four for the name's length and one for
    // the kind. After a failed type check this returns 0, so the loop does not run.
    const uint32_t fieldCount = r.Count("field count", 5);
    for (uint32_t i = 0; i < fieldCount && r.Ok(); ++i) {
        const std::string name = r.String("field name");
        const uint8_t rawKind = r.U8("field kind");
        if (!r.Ok()) break;
        if (!KnownKind(rawKind)) {
            r.Fail("field \"" + name + "\" has an unknown kind " + std::to_string(rawKind));
            break;
        }
        // A callback that returns false must not have moved the cursor, because SkipValue() then
        // reads the value from its start. One that reports an error returns true, and the Ok()
        // test ends the loop.
        if (!onField(r, name, static_cast<Kind>(rawKind))) SkipValue(r, static_cast<Kind>(rawKind));
    }
    if (r.Ok() && !r.AtEnd()) r.Fail("unexpected bytes after the last field");
    if (!r.Ok()) {
        if (error) *error = r.Error();
        return false;
    }
    return true;
}

// Set while an unreadable extra-words file could not be moved aside: until it is, nothing may be
// written over it.
bool& ExtraWordsAwaitingMoveAside() {
    static bool waiting = false;
    return waiting;
}

std::string UtcStamp() {
    const std::time_t now = static_cast<std::time_t>(Core::Data::GameClock::NowUnixMilliseconds() / 1000);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

// Renames the file to "<file>.unreadable-<UTC stamp>" (never over an earlier copy); the new path, or
// empty with *error.
std::string MoveAside(const std::string& path, std::string* error) {
    const std::string base = path + ".unreadable-" + UtcStamp();
    std::string target = base;
    std::error_code ec;
    // symlink_status looks at the name itself, so even a dangling link counts as taken; rename
    // would replace it. Copies made within one second end in the plain stamp, then -2, then -3.
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(target, ec)); ++n)
        target = base + "-" + std::to_string(n);
    if (std::rename(path.c_str(), target.c_str()) != 0) {
        if (error) *error = std::strerror(errno);
        return {};
    }
    Engine::AtomicFile::SyncFolder(std::filesystem::path(path).parent_path());
    return target;
}

std::string DataFolderPath() {
    return Core::Data::PersistentDataPath::Get().string();
}

bool FileExists(const std::string& path, std::string& message) {
    std::error_code ec;
    const bool exists = std::filesystem::exists(path, ec);
    // exists() sets no error for a file that is simply missing, so the usual no-such-file text is
    // supplied here. The message is left alone when the file exists.
    if (!exists) message = ec ? ec.message() : std::make_error_code(std::errc::no_such_file_or_directory).message();
    return exists;
}

}  // namespace

// The inversions at both ends are part of CRC-32. Empty input gives 0, since the starting value is
// inverted straight back.
uint32_t SaveSystem::Crc32(std::string_view bytes) {
    uint32_t c = 0xFFFFFFFFu;
    for (char ch : bytes) c = CrcTable()[(c ^ static_cast<uint8_t>(ch)) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// The file name begins with a slash, so it is joined as text: with the path operator / it would
// count as absolute and replace the folder.
std::string SaveSystem::PlayerFilePath() {
    return DataFolderPath() + std::string(kPlayerFileName);
}

std::string SaveSystem::DictionaryExtraWordsFilePath() {
    return DataFolderPath() + std::string(kDictionaryExtraWordsFileName);
}

std::string SaveSystem::EncodePlayer(const Player& player) {
    Writer w;
    w.String(kPlayerType);
    // Fourteen ints and the theme list. The count is written before the fields, so ForEachInt()
    // must visit exactly fourteen, currentBonusLevelId among them; fields that do not add up to 15
    // make ReadRecord() reject the file.
    w.U32(15);
    bool themesWritten = false;
    PlayerFields::ForEachInt(player, [&](std::string_view name, const int32_t& value) {
        w.String(name);
        w.U8(static_cast<uint8_t>(Kind::Int32));
        w.I32(value);
        // Keep the record's own order: the theme list sits after currentBonusLevelId.
        if (name == "currentBonusLevelId" && !themesWritten) {
            themesWritten = true;
            w.String("availableThemeIds");
            w.U8(static_cast<uint8_t>(Kind::Int32List));
            const auto& themes = player.GetAvailableThemeIds();
            w.U32(static_cast<uint32_t>(themes.size()));
            for (int32_t id : themes) w.I32(id);
        }
    });
    return Frame(w.bytes);
}

std::string SaveSystem::EncodeDictionaryExtraWords(const DictionaryExtraWords& data) {
    Writer w;
    w.String(kExtraWordsType);
    w.U32(1);
    w.String("wordList");
    w.U8(static_cast<uint8_t>(Kind::StringList));
    w.U32(static_cast<uint32_t>(data.wordList.size()));
    for (const std::string& word : data.wordList) w.String(word);
    return Frame(w.bytes);
}

std::optional<Player> SaveSystem::DecodePlayer(std::string_view bytes, std::string* error) {
    const std::optional<std::string_view> payload = Unframe(bytes, error);
    if (!payload) return std::nullopt;
    // Starts from the record's defaults, so fields absent from the payload keep them. The lambda
    // fills it in place, and on failure the half-filled record is dropped.
    Player player;
    const bool ok = ReadRecord(*payload, kPlayerType, error, [&](Reader& r, const std::string& name, Kind kind) {
        if (name == "availableThemeIds") {
            if (kind != Kind::Int32List) {
                r.Fail("field \"availableThemeIds\" is not an int list");
                return true;
            }
            std::vector<int32_t> themes;
            const uint32_t n = r.Count("availableThemeIds", 4);
            for (uint32_t i = 0; i < n && r.Ok(); ++i) themes.push_back(r.I32("availableThemeIds"));
            PlayerFields::ThemeIds(player) = std::move(themes);
            return true;
        }
        int32_t* field = PlayerFields::IntField(player, name);
        // An unknown name is left to SkipValue(), so a file with extra fields still loads.
        if (!field) return false;
        if (kind != Kind::Int32) {
            r.Fail("field \"" + name + "\" is not an int");
            return true;
        }
        *field = r.I32(name.c_str());
        return true;
    });
    if (!ok) return std::nullopt;
    return player;
}

std::optional<DictionaryExtraWords> SaveSystem::DecodeDictionaryExtraWords(std::string_view bytes, std::string* error) {
    const std::optional<std::string_view> payload = Unframe(bytes, error);
    if (!payload) return std::nullopt;
    DictionaryExtraWords data;
    const bool ok = ReadRecord(*payload, kExtraWordsType, error, [&](Reader& r, const std::string& name, Kind kind) {
        if (name != "wordList") return false;
        if (kind != Kind::StringList) {
            r.Fail("field \"wordList\" is not a string list");
            return true;
        }
        const uint32_t n = r.Count("wordList", 4);
        for (uint32_t i = 0; i < n && r.Ok(); ++i) data.wordList.push_back(r.String("wordList"));
        return true;
    });
    if (!ok) return std::nullopt;
    return data;
}

// The ways to fail all leave their text in message, which is then stored once at the end; a
// successful load does not touch the stored text.
std::optional<Player> SaveSystem::LoadPlayerData() {
    const std::string path = PlayerFilePath();
    std::string message;
    std::optional<Player> player;
    if (!FileExists(path, message)) {
        // The usual case on every install that never had the old save: a diagnostic, not an error.
        Engine::Printer::Print("Save file not found in " + path + " - " + message);
    } else if (const std::optional<std::string> bytes = Engine::AtomicFile::ReadOwnFile(path, &message)) {
        player = DecodePlayer(*bytes, &message);
        if (!player) Engine::Log::Warn("Error occured during PlayerData load: " + message);
    } else {
        Engine::Log::Warn("Error occured during PlayerData load: " + message);
    }
    if (!player) Engine::Preferences::Instance().SetString(Core::Data::PrefKeys::SaveSystemLoadingErrorLog, message);
    return player;
}

std::optional<DictionaryExtraWords> SaveSystem::LoadDictionaryExtraWords() {
    const std::string path = DictionaryExtraWordsFilePath();
    std::string message;
    if (!FileExists(path, message)) {
        Engine::Printer::Print("Save file not found in " + path + " - " + message);
        return std::nullopt;
    }
    const std::optional<std::string> bytes = Engine::AtomicFile::ReadOwnFile(path, &message);
    std::optional<DictionaryExtraWords> data = bytes ? DecodeDictionaryExtraWords(*bytes, &message) : std::nullopt;
    if (!data) Engine::Log::Warn("Error occured during DictionaryExtraWords load: " + message);
    if (!data && bytes) {
        // The words found so far are in there; the next save must not be the end of them.
        std::string moveError;
        const std::string kept = MoveAside(path, &moveError);
        ExtraWordsAwaitingMoveAside() = kept.empty();
        if (kept.empty())
            Engine::Log::Error("the unreadable extra-words file " + path + " could not be kept aside (" + moveError +
                               "); it is not written over until it can be");
        else
            Engine::Log::Error("the extra-words file " + path + " could not be read (" + message + "); kept it as " +
                               kept + " and started a new list");
    }
    return data;
}

// If an unreadable file is still waiting to be renamed, the rename is tried again here first, and
// a failure ends the save before anything is written.
bool SaveSystem::SaveDictionaryExtraWords(const DictionaryExtraWords& data, std::string* error) {
    const std::string path = DictionaryExtraWordsFilePath();
    std::error_code ec;
    if (ExtraWordsAwaitingMoveAside() && std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
        std::string moveError;
        if (MoveAside(path, &moveError).empty()) {
            if (error) *error = "the unreadable extra-words file " + path + " could not be kept aside: " + moveError;
            return false;
        }
        ExtraWordsAwaitingMoveAside() = false;
    }
    return Engine::AtomicFile::Write(path, EncodeDictionaryExtraWords(data), error);
}

}  // namespace TARVO::Utils
