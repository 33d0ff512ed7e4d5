#pragma once

#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// The shipped resources: text files, pictures, fonts and sounds under one asset root, asked for by
// the same relative paths the game code uses ("Data/LevelData/DefaultMechanics/LevelData",
// "Sprites/Coin"). Paths use '/', are relative to the root and may not leave it: absolute paths,
// ".." components and NUL bytes are refused (with a log line).
class Resources {
public:
    // The resources the game runs on.
    static Resources& Instance();

    // The asset root to use: overrideRoot (--assets) when given, else the first existing of
    // <executable's folder>/assets, <executable's folder>/../share/vokarin/assets (an unpacked install
    // tree), the installed share folder and the source tree's assets.
    static std::filesystem::path FindRoot(std::string_view overrideRoot = {});

    Resources();
    explicit Resources(std::filesystem::path root);

    // Also drops the cache, which belongs to the old root.
    void SetRoot(std::filesystem::path root);
    std::filesystem::path Root() const;

    // A text resource. path may name the file exactly or leave out its extension, in which case
    // ".json", ".txt" and ".bytes" are tried in that order. A leading UTF-8 byte order mark is
    // dropped. nullopt (and *error) when it does not exist, cannot be read or the path is refused.
    std::optional<std::string> LoadText(std::string_view path, std::string* error = nullptr);
    // The same text shared with the cache: loading it again costs nothing while someone holds it.
    std::shared_ptr<const std::string> LoadTextShared(std::string_view path, std::string* error = nullptr);

    // The file a resource path names: the exact name if it is a file, else the first of path +
    // extension (given as ".png" or "png") that is. nullopt when none exists or the path is refused.
    std::optional<std::filesystem::path> FindFile(std::string_view path,
                                                  std::initializer_list<std::string_view> extensions) const;

    // Names of the resources in a folder (files only, not subfolders; hidden files left out),
    // without extensions, sorted and without repeats. Empty when the folder does not exist.
    std::vector<std::string> ListFolder(std::string_view folder) const;

    // Releases every cached text no one outside the cache holds; returns how many were released.
    size_t UnloadUnused();
    size_t CachedCount() const;

    // True for a relative path without "..", NUL or an empty result.
    static bool IsSafePath(std::string_view path);

private:
    // path split into safe components joined by '/', or nullopt.
    static std::optional<std::string> Normalise(std::string_view path);
    std::optional<std::filesystem::path> Resolve(std::string_view path, std::string* error) const;

    mutable std::mutex mutex;
    std::filesystem::path root;
    std::map<std::string, std::shared_ptr<const std::string>> cache;  // by resolved file
};

}  // namespace Engine
