// The --script files of headless runs.
#include "app/ScriptRunner.h"
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Quiet();
    const App::ScriptParseResult parsed = App::ParseScript(std::string(Fuzz::AsText(data, size)));
    // A script is either refused with a line number or fully read.
    Fuzz::Require(parsed.error.empty() || parsed.error.starts_with("line "));
    return 0;
}
