// The extra-words save file.
#include "core/data/SaveSystem.h"
#include "fuzz/FuzzTarget.h"

using TARVO::Utils::SaveSystem;

// Whatever decodes is encoded and decoded again, and the word list must come back the same; input
// the decoder refuses simply returns.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Quiet();
    if (auto words = SaveSystem::DecodeDictionaryExtraWords(Fuzz::AsText(data, size))) {
        auto again = SaveSystem::DecodeDictionaryExtraWords(SaveSystem::EncodeDictionaryExtraWords(*words));
        Fuzz::Require(again.has_value() && again->wordList == words->wordList);
    }
    return 0;
}
