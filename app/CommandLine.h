#pragma once

#include <optional>
#include <string>
#include <vector>

namespace App {

// Everything the vokarin executable can be told on its command line.
struct CommandLine {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool fullscreen = false;
    bool dumpState = false;
    // Headless runs draw a frame's pixels only when something reads them; this draws them all.
    bool drawEveryFrame = false;
    std::optional<int> frames;
    std::optional<std::string> screenshot;
    int windowWidth = 540;
    int windowHeight = 960;
    bool windowGiven = false;  // --window was on the command line
    std::optional<std::string> dataDir;
    std::optional<std::string> assetsDir;
    std::optional<std::string> language;  // "tr" or "en"
    std::optional<unsigned long long> seed;
    std::optional<int> autoplay;
    std::optional<std::string> script;
    std::optional<std::string> remoteConfig;
    std::optional<std::string> exportSave;  // write the progress to this file and exit
    std::optional<std::string> importSave;  // replace the progress with this file's and exit
    std::optional<std::string> promoLink;   // a plain argument: the promotional link that opened the game
};

struct ParseResult {
    CommandLine options;
    std::string error;  // one line naming the bad flag or value; empty when fine
    bool Ok() const { return error.empty(); }
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace App
