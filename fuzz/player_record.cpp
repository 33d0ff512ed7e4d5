// The player record in its three forms: the old binary save file, the stored JSON, and the
// stored cipher text around it.
#include "core/data/Hasher.h"
#include "core/data/Player.h"
#include "core/data/SaveSystem.h"
#include "fuzz/FuzzTarget.h"

using TARVO::Utils::SaveSystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Quiet();
    const std::string_view bytes = Fuzz::AsText(data, size);
    if (auto player = SaveSystem::DecodePlayer(bytes)) {
        // What decodes must survive its own round trip unchanged.
        auto again = SaveSystem::DecodePlayer(SaveSystem::EncodePlayer(*player));
        Fuzz::Require(again.has_value() && *again == *player);
        player->ClampImplausibleValues();
    }
    if (auto record = Engine::ParseRecord<Core::Data::Player>(bytes)) {
        Core::Data::Player player = *record;
        player.ClampImplausibleValues();
        for (const char* name : {"coins", "currentLevelId", "tickets", "extraHintCount"})
            Fuzz::Require(*Core::Data::PlayerFields::IntField(player, name) >= 0);
    }
    if (size < 4096) (void)TARVO::Utils::Hasher::ThankYou(bytes);
    return 0;
}
