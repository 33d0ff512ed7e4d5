/*
 * Picks the player's data folder and makes it ready for use. Resolve prefers the given override
 * and falls back to the XDG location or one under the home folder. Ensure then creates what is
 * missing, one level at a time, and ends with the ownership check, so a new folder and an existing
 * one pass the same test.
 */
#include "engine/storage/DataFolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace Engine {
namespace {

// An empty HOME counts as unset; the password database is asked next, and /tmp is the last resort.
std::filesystem::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return "/tmp";
}

}  // namespace

std::filesystem::path DataFolder::DefaultPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Relative values are invalid by the XDG rules and must be ignored.
    if (xdg && *xdg == '/') return std::filesystem::path(xdg) / "vokarin";
    return HomeFolder() / ".local" / "share" / "vokarin";
}

std::filesystem::path DataFolder::Resolve(std::string_view overrideFolder) {
    if (!overrideFolder.empty()) return std::filesystem::path(overrideFolder);
    return DefaultPath();
}

bool DataFolder::Ensure(const std::filesystem::path& folder, std::string* error) {
    if (folder.empty()) {
        if (error) *error = "no data folder given";
        return false;
    }
    std::filesystem::path current;
    // Walks from the top down: "/a/b/" gives "/", "a", "b" and an empty last part, so "/a" and
    // then "/a/b" are examined while the root and the empty part are skipped.
    for (const auto& part : folder.lexically_normal()) {
        current /= part;
        if (part.empty() || part == "/") continue;
        struct stat info {};
        // stat follows links, so a link to a folder counts as a folder.
        if (::stat(current.c_str(), &info) == 0) {
            if (!S_ISDIR(info.st_mode)) {
                if (error)
                    *error =
                        "cannot create data folder " + folder.string() + ": " + current.string() + " is not a folder";
                return false;
            }
            continue;
        }
        // EEXIST is no failure: another process may have made the folder since the stat above.
        if (::mkdir(current.c_str(), 0700) != 0 && errno != EEXIST) {
            if (error) *error = "cannot create data folder " + current.string() + ": " + std::strerror(errno);
            return false;
        }
        // mkdir honours the umask; the mode must be exactly 0700 whatever the umask allows.
        ::chmod(current.c_str(), 0700);
    }
    return CheckOwnership(folder, error);
}

bool DataFolder::CheckOwnership(const std::filesystem::path& folder, std::string* error) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) {
        if (error) *error = "cannot inspect data folder " + folder.string() + ": " + std::strerror(errno);
        return false;
    }
    // Another user could swap the saves, or plant links in them, while the game runs.
    if (info.st_uid != ::geteuid()) {
        if (error)
            *error = "the data folder " + folder.string() + " belongs to another user (uid " +
                     std::to_string(info.st_uid) + "); use a folder of your own";
        return false;
    }
    // Only the write bit for others is tested: mode 0777 is refused, 0775 passes.
    if (info.st_mode & S_IWOTH) {
        if (error)
            *error = "the data folder " + folder.string() +
                     " can be written by every user; make it private (chmod 700) or use another folder";
        return false;
    }
    return true;
}

}  // namespace Engine
