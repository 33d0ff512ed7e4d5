/*
 * Turns the argument list into a CommandLine or a single error line. ParseCommandLine walks the
 * arguments once and looks each up in two tables: switches that set a bool, and valued options
 * whose function both checks and stores the value. What is left is the promotional link, unless it
 * starts with a dash. Parsing stops at the first bad argument with the options only partly filled,
 * so callers must check Ok() before using them.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <functional>
#include <map>

namespace App {

namespace {

// The whole text must be the number: from_chars skips no leading spaces and accepts no plus sign,
// and the ptr == end test refuses "12x". A number outside the limits has already been written to
// out, so use out only when this returns true.
bool ParseInt(const std::string& text, long long minValue, long long maxValue, long long& out) {
    if (text.empty()) return false;
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end && out >= minValue && out <= maxValue;
}

// Splits at the first x, so "800x600" gives 800 and 600, while "800x600x2" fails because "600x2"
// is not a number. On failure w and h keep their defaults.
bool ParseWindow(const std::string& text, int& w, int& h) {
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    long long ww = 0, hh = 0;
    if (!ParseInt(text.substr(0, x), 64, 16384, ww) || !ParseInt(text.substr(x + 1), 64, 16384, hh)) return false;
    w = static_cast<int>(ww);
    h = static_cast<int>(hh);
    return true;
}

}  // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult result;
    // The table functions write through this reference straight into the result, so both tables
    // are usable only inside this call.
    CommandLine& o = result.options;
    using Flag = std::function<bool(const std::string&)>;
    // Flags that take a value; the function answers whether the value is acceptable.
    const std::map<std::string, Flag> valued = {
        {"--frames",
         [&](const std::string& v) {
             long long n = 0;
             // The upper limit fits an int, so the cast below loses nothing.
             if (!ParseInt(v, 0, 100000000, n)) return false;
             o.frames = static_cast<int>(n);
             return true;
         }},
        {"--screenshot",
         [&](const std::string& v) {
             // Stored before the check, as in the other text options; a false answer still turns
             // the whole parse into an error.
             o.screenshot = v;
             return !v.empty();
         }},
        {"--window",
         [&](const std::string& v) { return o.windowGiven = ParseWindow(v, o.windowWidth, o.windowHeight); }},
        {"--data-dir",
         [&](const std::string& v) {
             o.dataDir = v;
             return !v.empty();
         }},
        {"--assets",
         [&](const std::string& v) {
             o.assetsDir = v;
             return !v.empty();
         }},
        {"--lang",
         [&](const std::string& v) {
             o.language = v;
             // The match is exact, so "TR" is refused.
             return v == "tr" || v == "en";
         }},
        {"--seed",
         [&](const std::string& v) {
             long long n = 0;
             // The value is parsed as a signed 64-bit number, which sets the upper limit although
             // the seed field is unsigned.
             if (!ParseInt(v, 0, INT64_MAX, n)) return false;
             o.seed = static_cast<unsigned long long>(n);
             return true;
         }},
        {"--autoplay",
         [&](const std::string& v) {
             long long n = 0;
             if (!ParseInt(v, 1, 100000, n)) return false;
             o.autoplay = static_cast<int>(n);
             return true;
         }},
        {"--script",
         [&](const std::string& v) {
             o.script = v;
             return !v.empty();
         }},
        {"--remote-config",
         [&](const std::string& v) {
             o.remoteConfig = v;
             return !v.empty();
         }},
        {"--export-save",
         [&](const std::string& v) {
             o.exportSave = v;
             return !v.empty();
         }},
        {"--import-save",
         [&](const std::string& v) {
             o.importSave = v;
             return !v.empty();
         }},
    };
    const std::map<std::string, bool*> switches = {
        {"--help", &o.help},
        {"-h", &o.help},
        {"--version", &o.version},
        {"--headless", &o.headless},
        {"--fullscreen", &o.fullscreen},
        {"--dump-state", &o.dumpState},
        {"--draw-every-frame", &o.drawEveryFrame},
    };

    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::string value;
        bool hasInlineValue = false;
        // Only arguments with two dashes are split, and at the first equals sign: "--script=a=b"
        // gives the value "a=b", while "-h=1" stays whole and ends up as an unknown option.
        if (arg.rfind("--", 0) == 0) {
            size_t eq = arg.find('=');
            if (eq != std::string::npos) {
                value = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
                hasInlineValue = true;
            }
        }
        if (auto s = switches.find(arg); s != switches.end()) {
            if (hasInlineValue) {
                result.error = "option " + arg + " takes no value";
                return result;
            }
            *s->second = true;
            continue;
        }
        if (auto v = valued.find(arg); v != valued.end()) {
            // An inline value counts even when empty, so "--frames=" is a bad value and does not
            // take the next argument.
            if (!hasInlineValue) {
                if (i + 1 >= args.size()) {
                    result.error = "option " + arg + " needs a value";
                    return result;
                }
                // The next argument is taken whatever it looks like: "--frames --headless" reports
                // "--headless" as a bad value. Moving i on keeps it from being parsed again.
                value = args[++i];
            }
            if (!v->second(value)) {
                result.error = "bad value for " + arg + ": \"" + value + "\"";
                return result;
            }
            continue;
        }
        // A lone "-" or "--" lands here too; there is no marker that ends the options.
        if (!arg.empty() && arg[0] == '-') {
            result.error = "unknown option " + arg + " (try --help)";
            return result;
        }
        // Only one plain argument is accepted; a valued option given twice keeps its last value
        // instead.
        if (o.promoLink) {
            result.error = "unexpected argument \"" + arg + "\"";
            return result;
        }
        o.promoLink = arg;
    }
    return result;
}

// Kept by hand apart from the tables above, so a new option needs its line here as well. The text
// ends with its own newline because Main prints it with fputs, which adds none.
std::string UsageText() {
    return "Usage: vokarin [options] [promotional-link]\n"
           "A word puzzle game in Turkish or English.\n"
           "\n"
           "  --help                 show this text\n"
           "  --version              print the version\n"
           "  --lang tr|en           play in Turkish or English (as the language dialog does)\n"
           "  --data-dir DIR         keep every file of this player in DIR\n"
           "  --assets DIR           read the game's resources from DIR\n"
           "  --window WxH           window size in points (default: 540x960, or less to fit the\n"
           "                         screen; later runs open where the window was left)\n"
           "  --fullscreen           start in full screen (F11 or Alt+Enter switches while playing)\n"
           "  --headless             run without a window or sound, on a fixed 50 fps clock\n"
           "  --draw-every-frame     headless: draw every frame's pixels, not only the ones read\n"
           "  --frames N             stop after N frames\n"
           "  --screenshot FILE      write the last frame to FILE as PNG (works headless)\n"
           "  --seed N               fix the random source for a reproducible run\n"
           "  --autoplay N           let a bot finish N levels and print a summary\n"
           "  --script FILE          replay pointer, key and typing steps from FILE\n"
           "  --dump-state           print the player's saved state as JSON and exit\n"
           "  --remote-config URL    fetch remote configuration from URL (http, https or file)\n"
           "  --export-save FILE     write your progress to FILE (to back it up or move it) and exit\n"
           "  --import-save FILE     replace your progress with FILE's, keeping a copy of it, and exit\n";
}

}  // namespace App
