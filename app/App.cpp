#include "app/App.h"

#include <cstdio>

namespace App {

int Main(const std::vector<std::string>& args) {
    ParseResult parsed = ParseCommandLine(args);
    if (!parsed.Ok()) {
        std::fprintf(stderr, "vokarin: %s\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    if (parsed.options.version) {
        std::printf("vokarin %s\n", VOKARIN_VERSION);
        return 0;
    }
    return Run(parsed.options);
}

int Run(const CommandLine&) { return 0; }

}  // namespace App
