#pragma once

#include <functional>
#include <string_view>

namespace Engine {

enum class LogLevel { Info, Warn, Error };

// Always-on log for failures the player or the developer must see, whatever the build: one line each
// on stderr ("vokarin: error: ..."). Diagnostics that only matter while developing go through Printer.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view line) { Write(LogLevel::Info, line); }
    static void Warn(std::string_view line) { Write(LogLevel::Warn, line); }
    static void Error(std::string_view line) { Write(LogLevel::Error, line); }
    static void Write(LogLevel level, std::string_view line);

    // Replaces stderr as the destination (tests capture lines here); an empty sink restores stderr.
    // Returns the sink that was installed before.
    static Sink SetSink(Sink sink);

    static const char* LevelName(LogLevel level);
};

}  // namespace Engine
