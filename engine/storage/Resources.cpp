/*
 * Turns relative resource names into files under one asset root and caches the text it loads. A
 * name goes through Normalise and Resolve before it is joined to the root; the loaders then probe
 * the disk for the exact file and for the name with an extension added. The mutex guards the root
 * and the cache but is not held during disk reads. Resolve and Root lock it themselves, so they
 * must be called without it.
 */
#include "engine/storage/Resources.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <set>

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"

#ifndef VOKARIN_INSTALL_ASSETS
#define VOKARIN_INSTALL_ASSETS ""
#endif
#ifndef VOKARIN_SOURCE_ASSETS
#define VOKARIN_SOURCE_ASSETS ""
#endif

namespace Engine {
namespace {

constexpr std::array<std::string_view, 3> kTextExtensions = {".json", ".txt", ".bytes"};

// The error_code overload keeps a missing or unreadable path from throwing; it simply counts as no
// file.
bool IsRegularFile(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

bool IsFolder(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

std::filesystem::path ExecutableFolder() {
    std::array<char, 4096> buffer{};
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0) return {};
    // readlink does not terminate the text with a NUL, so the length it returns sets the end.
    return std::filesystem::path(std::string(buffer.data(), static_cast<size_t>(n))).parent_path();
}

}  // namespace

Resources& Resources::Instance() {
    static Resources instance;
    return instance;
}

std::filesystem::path Resources::FindRoot(std::string_view overrideRoot) {
    // An override is returned unchecked, so a mistyped folder shows up later as missing resources
    // instead of silently selecting another root.
    if (!overrideRoot.empty()) return std::filesystem::path(overrideRoot);
    std::vector<std::filesystem::path> candidates;
    if (auto exeFolder = ExecutableFolder(); !exeFolder.empty()) {
        // For /opt/game/bin/app the candidates are /opt/game/bin/assets and then
        // /opt/game/share/vokarin/assets.
        candidates.push_back(exeFolder / "assets");
        // An installed game (bin/ beside share/) finds its assets wherever the tree was unpacked.
        candidates.push_back(exeFolder.parent_path() / "share" / "vokarin" / "assets");
    }
    if (*VOKARIN_INSTALL_ASSETS) candidates.emplace_back(VOKARIN_INSTALL_ASSETS);
    if (*VOKARIN_SOURCE_ASSETS) candidates.emplace_back(VOKARIN_SOURCE_ASSETS);
    for (const auto& candidate : candidates)
        if (IsFolder(candidate)) return candidate;
    // With no folder found, the last candidate still gives later lookups a definite path to fail
    // on.
    return candidates.empty() ? std::filesystem::path("assets") : candidates.back();
}

Resources::Resources() : root(FindRoot()) {}
Resources::Resources(std::filesystem::path rootIn) : root(std::move(rootIn)) {}

// Texts already handed out stay alive through their shared pointers; only the cache lets go of
// them.
void Resources::SetRoot(std::filesystem::path newRoot) {
    std::lock_guard lock(mutex);
    root = std::move(newRoot);
    cache.clear();
}

std::filesystem::path Resources::Root() const {
    std::lock_guard lock(mutex);
    return root;
}

// Drops empty and "." components, so "a//./b/" becomes "a/b". A ".." is refused outright, never
// collapsed, so "a/../b" fails too. A path such as "." gives an empty string rather than nullopt,
// and callers that need a real name must check for that.
std::optional<std::string> Resources::Normalise(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\0') != std::string_view::npos) return std::nullopt;
    std::string out;
    size_t start = 0;
    // Using <= lets the last component through: end becomes path.size(), and start then moves one
    // past it and ends the loop.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view part = path.substr(start, end - start);
        if (part == "..") return std::nullopt;
        if (!part.empty() && part != ".") {
            if (!out.empty()) out += '/';
            out += part;
        }
        start = end + 1;
    }
    return out;
}

bool Resources::IsSafePath(std::string_view path) {
    auto normal = Normalise(path);
    return normal && !normal->empty();
}

std::optional<std::filesystem::path> Resources::Resolve(std::string_view path, std::string* error) const {
    auto normal = Normalise(path);
    if (!normal || normal->empty()) {
        std::string shown(path);
        // A NUL could cut the message short wherever it is handled as a C string.
        std::replace(shown.begin(), shown.end(), '\0', '?');
        const std::string message = "resource path refused: \"" + shown + "\" (must be relative, inside the assets)";
        Log::Warn(message);
        if (error) *error = message;
        return std::nullopt;
    }
    std::lock_guard lock(mutex);
    return root / *normal;
}

std::optional<std::filesystem::path> Resources::FindFile(std::string_view path,
                                                         std::initializer_list<std::string_view> extensions) const {
    auto base = Resolve(path, nullptr);
    if (!base) return std::nullopt;
    if (IsRegularFile(*base)) return base;
    for (std::string_view ext : extensions) {
        std::filesystem::path candidate = *base;
        // Accepts "png" as well as ".png": both turn "Sprites/Coin" into "Sprites/Coin.png".
        if (!ext.empty() && ext.front() != '.') candidate += ".";
        candidate += std::string(ext);
        if (IsRegularFile(candidate)) return candidate;
    }
    return std::nullopt;
}

std::shared_ptr<const std::string> Resources::LoadTextShared(std::string_view path, std::string* error) {
    auto base = Resolve(path, error);
    if (!base) return nullptr;
    std::optional<std::filesystem::path> file;
    if (IsRegularFile(*base)) {
        file = base;
    } else {
        for (std::string_view ext : kTextExtensions) {
            std::filesystem::path candidate = *base;
            // += appends to the name without a separator and keeps any dot already in it:
            // "level.1" becomes "level.1.json", where replace_extension would give "level.json".
            candidate += std::string(ext);
            if (IsRegularFile(candidate)) {
                file = std::move(candidate);
                break;
            }
        }
    }
    if (!file) {
        if (error) *error = "resource not found: " + std::string(path);
        return nullptr;
    }
    // Keyed by the file found, so asking with or without the extension shares one cache entry.
    const std::string key = file->string();
    {
        // The lock ends with this block so that a slow read does not hold up other threads.
        std::lock_guard lock(mutex);
        if (auto it = cache.find(key); it != cache.end()) return it->second;
    }
    std::string readError;
    auto text = AtomicFile::ReadAll(*file, &readError);
    if (!text) {
        if (error) *error = "resource " + std::string(path) + " cannot be read: " + readError;
        return nullptr;
    }
    // Removed before caching, so every holder of the shared text sees it without the mark.
    if (text->starts_with("\xEF\xBB\xBF")) text->erase(0, 3);
    auto shared = std::make_shared<const std::string>(std::move(*text));
    std::lock_guard lock(mutex);
    // Another thread may have loaded it meanwhile; keep one copy.
    auto [it, inserted] = cache.emplace(key, shared);
    return it->second;
}

std::optional<std::string> Resources::LoadText(std::string_view path, std::string* error) {
    auto shared = LoadTextShared(path, error);
    if (!shared) return std::nullopt;
    return *shared;
}

std::vector<std::string> Resources::ListFolder(std::string_view folder) const {
    std::filesystem::path dir;
    // The root has to be handled here, because Resolve refuses names that normalise to nothing as
    // well as a leading slash.
    if (folder.empty() || folder == "." || folder == "/") {
        dir = Root();
    } else {
        auto resolved = Resolve(folder, nullptr);
        if (!resolved) return {};
        dir = *resolved;
    }
    std::set<std::string> names;
    std::error_code ec;
    // An error ends the loop without throwing, and the names gathered so far are returned.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name.front() == '.') continue;
        std::error_code typeEc;
        if (!it->is_regular_file(typeEc)) continue;
        // Only the last extension goes, so "a.b.json" is listed as "a.b". The set sorts the names
        // and merges Coin.png and Coin.json into one "Coin".
        names.insert(it->path().stem().string());
    }
    return {names.begin(), names.end()};
}

size_t Resources::UnloadUnused() {
    std::lock_guard lock(mutex);
    size_t released = 0;
    for (auto it = cache.begin(); it != cache.end();) {
        // A count of one means only the cache holds the text. The cache cannot hand out another
        // reference meanwhile, since that needs the mutex held here.
        if (it->second.use_count() == 1) {
            it = cache.erase(it);
            ++released;
        } else {
            ++it;
        }
    }
    return released;
}

size_t Resources::CachedCount() const {
    std::lock_guard lock(mutex);
    return cache.size();
}

}  // namespace Engine
