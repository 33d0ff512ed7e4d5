#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace TestSupport {

// What a run of the game executable printed and how it ended.
struct RunResult {
    int status = -1;     // exit status; -1 when it did not exit normally
    std::string output;  // stdout and stderr together
};

// Runs the game executable headless-capable (offscreen video, dummy audio) with the arguments,
// env being extra VAR=value words in front, and collects what it printed.
inline RunResult RunGame(const std::string& args, const std::string& env = "") {
    const std::string cmd = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ") + env + " " +
                            VK_VOKARIN_EXE + " " + args + " 2>&1";
    RunResult r;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buf{};
    size_t n = 0;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) r.output.append(buf.data(), n);
    const int raw = pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

}  // namespace TestSupport
