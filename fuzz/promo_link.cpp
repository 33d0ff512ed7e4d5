// The promotional link given on the command line or by the platform.
#include "device/DeepLinkHandler.h"
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Quiet();
    const std::string_view link = Fuzz::AsText(data, size);
    for (bool fallingWords : {false, true}) {
        if (auto rewards = TARVO::Utils::DeepLinkHandler::ParseReward(link, fallingWords))
            for (const auto& [type, amount] : *rewards) Fuzz::Require(amount > 0);
    }
    return 0;
}
