/*
 * Finds includes that break the allowed direction between the source layers. FindLayerViolations
 * gathers the files, LayerOf turns both a file's path and the path it includes into a layer name,
 * and MayInclude looks the pair up in one table. SDL headers lie in no layer folder, so they
 * follow a rule of their own. A new top-level layer needs a row in the table and a place in the
 * list of walked folders.
 */
#include "tests/structure/LayerCheck.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>

namespace Structure {

namespace {

// What each layer may use, itself included. Game and device sit side by side: neither sees the other.
const std::map<std::string, std::set<std::string>>& Allowed() {
    // Permissions are not inherited: ui may use engine only because its own row says so.
    static const std::map<std::string, std::set<std::string>> table = {
        {"engine", {"engine"}},
        {"engine/sdl", {"engine", "engine/sdl"}},
        {"core", {"engine", "core"}},
        {"game", {"engine", "core", "game"}},
        {"device", {"engine", "core", "device"}},
        {"ui", {"engine", "core", "game", "device", "ui"}},
        {"app", {"engine", "engine/sdl", "core", "game", "device", "ui", "app"}},
    };
    return table;
}

bool MayIncludeSdl(const std::string& layer) {
    return layer == "engine/sdl" || layer == "app";
}

}  // namespace

std::string LayerViolation::Describe() const {
    return file + ":" + std::to_string(line) + ": includes " + include;
}

std::string LayerOf(const std::string& path) {
    // Has to come before the general split, which would see only the first folder and answer
    // "engine".
    if (path.rfind("engine/sdl/", 0) == 0) return "engine/sdl";
    const auto slash = path.find('/');
    if (slash == std::string::npos) return "";
    const std::string top = path.substr(0, slash);
    return Allowed().count(top) ? top : "";
}

bool MayInclude(const std::string& from, const std::string& to) {
    const auto it = Allowed().find(from);
    // An unknown or empty source layer may include nothing.
    return it != Allowed().end() && it->second.count(to) > 0;
}

std::vector<LayerViolation> FindLayerViolations(const std::filesystem::path& root) {
    // The backslash before the last quote keeps the raw string from ending at the group's closing
    // bracket; the regex reads it as a plain quote.
    static const std::regex quoted(R"(^\s*#\s*include\s*"([^"]+)\")");
    static const std::regex angled(R"(^\s*#\s*include\s*<(SDL[^>]*)>)");
    std::vector<std::string> files;
    // Only the layer folders are walked: build trees beside them hold thousands of files.
    for (const char* top : {"engine", "core", "game", "device", "ui", "app"}) {
        if (!std::filesystem::is_directory(root / top)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / top)) {
            if (!entry.is_regular_file()) continue;
            const auto ext = entry.path().extension();
            if (ext != ".h" && ext != ".cpp") continue;
            files.push_back(std::filesystem::relative(entry.path(), root).generic_string());
        }
    }
    // Directory iteration has no fixed order, so sorting keeps the report the same on every
    // machine.
    std::sort(files.begin(), files.end());

    std::vector<LayerViolation> found;
    for (const std::string& rel : files) {
        const std::string layer = LayerOf(rel);
        std::ifstream in(root / rel);
        std::string text;
        for (int line = 1; std::getline(in, text); ++line) {
            std::smatch m;
            if (std::regex_search(text, m, quoted)) {
                const std::string target = LayerOf(m[1].str());
                // Targets outside the layers give an empty name and are passed over.
                if (!target.empty() && !MayInclude(layer, target)) found.push_back({rel, line, m[1].str()});
            } else if (std::regex_search(text, m, angled) && !MayIncludeSdl(layer)) {
                found.push_back({rel, line, "<" + m[1].str() + ">"});
            }
        }
    }
    return found;
}

}  // namespace Structure
