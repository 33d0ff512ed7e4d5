// The level files: a level list ({"levels": [...]}) and a single falling-words level.
#include "core/models/LevelCheck.h"
#include "core/models/LevelData.h"
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Quiet();
    const std::string_view text = Fuzz::AsText(data, size);
    if (auto list = Engine::ParseRecord<Core::Models::LevelData>(text))
        for (const auto& level : list->levels) (void)Core::Models::LevelCheck::Problem(level);
    if (auto level = Engine::ParseRecord<Core::Models::Level>(text)) (void)Core::Models::LevelCheck::Problem(*level);
    return 0;
}
