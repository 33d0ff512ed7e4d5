#pragma once

#include <array>
#include <optional>
#include <string>

#include "core/data/DataManager.h"
#include "core/enums/RewardSource.h"
#include "core/enums/RewardType.h"

namespace Engine {
class Node;
}

namespace Core::Ui {

// What a reward grants, one amount per RewardType (the theme's amount is its id); an amount of 0
// or less grants nothing of that kind.
class RewardAmounts {
public:
    static constexpr int kKinds = 6;

    RewardAmounts() { Reset(); }
    void Reset() { amounts.fill(-1); }
    int Get(Enums::RewardType type) const { return IsKnown(type) ? amounts[Index(type)] : -1; }
    void Set(Enums::RewardType type, int amount) {
        if (IsKnown(type)) amounts[Index(type)] = amount;
    }
    bool Grants(Enums::RewardType type) const { return Get(type) > 0; }
    bool IsEmpty() const;

    static bool IsKnown(Enums::RewardType type) {
        return static_cast<int>(type) >= 0 && static_cast<int>(type) < kKinds;
    }
    // Takes the amounts from a reward list, in order. A pair of an unknown type is a programming
    // error: the pairs before it are kept and the error is handed back for the caller to log.
    std::optional<std::string> Read(const Data::RewardList& list);

private:
    static size_t Index(Enums::RewardType type) { return static_cast<size_t>(type); }
    std::array<int, kKinds> amounts{};
};

// Hands a reward to the player, one rule for every dialog: coins fly from the departure node to
// the header's counter, which credits them (credited at once when quiet or without a header), a
// theme joins the owned ones (announced with ThemeChanged unless quiet), power-ups and tickets are
// added; every kind is reported to analytics with the source.
namespace RewardGrant {

void Grant(const RewardAmounts& amounts, Enums::RewardSource source, Engine::Node* coinDeparture, bool quiet);

}  // namespace RewardGrant
}  // namespace Core::Ui
