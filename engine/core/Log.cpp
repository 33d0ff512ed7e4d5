#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace Engine {
namespace {

std::mutex& LogMutex() {
    static std::mutex mutex;
    return mutex;
}

Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}

}  // namespace

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warn:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void Log::Write(LogLevel level, std::string_view line) {
    Sink sink;
    {
        std::lock_guard lock(LogMutex());
        sink = CurrentSink();
    }
    // Called outside the lock so a sink may log in turn.
    if (sink) {
        sink(level, line);
        return;
    }
    // One fprintf per line so lines from different threads never interleave mid-line.
    std::string text = "vokarin: ";
    text += LevelName(level);
    text += ": ";
    text += line;
    text += '\n';
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard lock(LogMutex());
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

}  // namespace Engine
