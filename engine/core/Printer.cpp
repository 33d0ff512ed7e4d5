#include "engine/core/Printer.h"

#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <string>

namespace Engine {
namespace {

std::mutex& PrinterMutex() {
    static std::mutex mutex;
    return mutex;
}

Printer::Sink& CurrentSink() {
    static Printer::Sink sink;
    return sink;
}

}  // namespace

void Printer::Print(std::string_view text, Color colour) {
    Sink sink;
    {
        std::lock_guard lock(PrinterMutex());
        sink = CurrentSink();
    }
    // Called outside the lock so a sink may print in turn.
    if (sink) {
        sink(text);
        return;
    }
    if constexpr (!IsPrintsOn) return;
    std::string line;
    // The colour only means something on a terminal; a redirected log stays plain text.
    const bool tty = isatty(STDERR_FILENO) == 1;
    if (tty) {
        line += "\x1b[38;2;" + std::to_string(colour.R8()) + ";" + std::to_string(colour.G8()) + ";" +
                std::to_string(colour.B8()) + "m";
    }
    line += text;
    if (tty) line += "\x1b[0m";
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

Printer::Sink Printer::SetSink(Sink sink) {
    std::lock_guard lock(PrinterMutex());
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

}  // namespace Engine
