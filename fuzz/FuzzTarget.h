#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"

// Every fuzz target defines this one entry point: libFuzzer calls it under clang, and the plain
// mutation driver (MutationDriver.cpp) calls it elsewhere. It must never crash, hang or leak,
// whatever the bytes; a decoder that refuses them is the expected outcome.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace Fuzz {

// The decoders log what they refuse; thousands of runs must not fill the terminal.
inline void Quiet() {
    static const bool silenced = [] {
        Engine::Log::SetSink([](Engine::LogLevel, std::string_view) {});
        return true;
    }();
    (void)silenced;
}

// A check that fails loudly in every build, so the driver and libFuzzer both see it.
inline void Require(bool condition) {
    if (!condition) __builtin_trap();
}

inline std::string_view AsText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace Fuzz
