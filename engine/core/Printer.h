#pragma once

#include <functional>
#include <string_view>

#include "engine/core/BuildFlags.h"
#include "engine/core/Math.h"

namespace Engine {

// The game's diagnostic print: a line with a colour, written to the debug log (stderr) only in
// builds with IsPrintsOn. A sink installed at run time receives every line whatever the build, so
// tests can check what would have been printed.
class Printer {
public:
    using Sink = std::function<void(std::string_view)>;

    static void Print(std::string_view text, Color colour = Color::White());

    // An empty sink restores the build's behaviour. Returns the sink installed before.
    static Sink SetSink(Sink sink);
};

}  // namespace Engine
