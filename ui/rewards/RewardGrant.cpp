#include "ui/rewards/RewardGrant.h"

#include "core/analytics/AnalyticsSink.h"
#include "core/logic/GameEventPublisher.h"
#include "engine/core/Printer.h"
#include "ui/Palette.h"
#include "ui/header/HeaderCanvasManager.h"

using Core::Enums::RewardType;

namespace Core::Ui {

namespace {

// The debug line per kind, and its name in the analytics reports (the theme is not a resource).
struct KindInfo {
    const char* debugLabel;
    const char* resource;
};
constexpr KindInfo kKindInfo[RewardAmounts::kKinds] = {
    {"Coins: ", "coin"},          {"ExtraHints: ", "hint"}, {"ExtraShuffle: ", "shuffle"},
    {"ExtraReveals: ", "reveal"}, {"ThemeId: ", nullptr},   {"Tickets: ", "ticket"},
};

void ReportEarned(const char* resource, int amount, Enums::RewardSource source) {
    if (!resource) return;
    Analytics::AnalyticsSink::Instance().Report("resourceEarned", {{"resource", std::string(resource)},
                                                                   {"amount", static_cast<int64_t>(amount)},
                                                                   {"source", static_cast<int64_t>(source)}});
}

}  // namespace

bool RewardAmounts::IsEmpty() const {
    for (int amount : amounts)
        if (amount > 0) return false;
    return true;
}

std::optional<std::string> RewardAmounts::Read(const Data::RewardList& list) {
    for (const auto& [type, amount] : list) {
        if (!IsKnown(type)) return "REWARD unknown reward type " + std::to_string(static_cast<int>(type));
        Set(type, amount);
        Engine::Printer::Print(std::string("REWARD ") + kKindInfo[Index(type)].debugLabel + std::to_string(amount),
                               Palette::Sun);
    }
    return std::nullopt;
}

namespace RewardGrant {

void Grant(const RewardAmounts& amounts, Enums::RewardSource source, Engine::Node* coinDeparture, bool quiet) {
    auto* data = Data::DataManager::Instance();
    // The order a claim grants in: the coins' flight starts first, then the theme switches.
    constexpr RewardType kOrder[] = {RewardType::Coin,    RewardType::Theme,  RewardType::Hint,
                                     RewardType::Shuffle, RewardType::Reveal, RewardType::Ticket};
    for (RewardType type : kOrder) {
        const int amount = amounts.Get(type);
        if (amount <= 0) continue;
        switch (type) {
            case RewardType::Coin: {
                auto* header = quiet ? nullptr : HeaderCanvasManager::Instance();
                if (header && coinDeparture)
                    header->AnimateReceivedCoins(coinDeparture, amount, nullptr);
                else if (data)
                    data->AddCoins(amount);
                break;
            }
            case RewardType::Hint:
                if (data) data->AddHintCount(amount);
                break;
            case RewardType::Shuffle:
                if (data) data->AddShuffleCount(amount);
                break;
            case RewardType::Reveal:
                if (data) data->AddRevealCount(amount);
                break;
            case RewardType::Theme:
                if (data) data->AddThemeIdToAvailableThemes(amount);
                if (!quiet)
                    if (auto* hub = Logic::GameEventPublisher::Instance()) hub->ThemeChanged(amount, true);
                break;
            case RewardType::Ticket:
                if (data) data->IncreaseTickets(amount, !quiet);
                break;
        }
        ReportEarned(kKindInfo[static_cast<int>(type)].resource, amount, source);
    }
}

}  // namespace RewardGrant
}  // namespace Core::Ui
