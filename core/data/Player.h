#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/Constants.h"
#include "core/enums/GameLanguage.h"
#include "engine/storage/Json.h"

namespace Core::Data {

// Everything the player owns that must survive a restart. Stored as one compact JSON object with the
// fifteen fields below, by these names, in this order (declaration order is the JSON order); a stored
// record that lacks a key keeps the constructor's value for it.
//
// The data manager holds the only live record and saves it after every change made through it.
class Player {
public:
    // The record as a stored one without any keys reads: the starting stock, theme 0, and no tickets
    // (only a generated player gets the ticket maximum, see SetInitialTickets).
    Player() = default;

    // Progress, per game language. The language-less forms ask the running game for its language.
    void LevelPassed();
    void LevelPassed(Enums::GameLanguage language);
    int GetCurrentLevelId() const;
    int GetCurrentLevelId(Enums::GameLanguage language) const;
    // Developer tool only: does nothing outside a debug build.
    void SetCurrentLevelId(int id);
    void SetCurrentLevelId(int id, Enums::GameLanguage language);
    void DailyPuzzlePassed();
    int GetCurrentDailyPuzzleLevelId() const { return currentDailyPuzzleId; }

    int GetCoins() const { return coins; }
    void AddCoins(int addedCoins);
    // Spends only what is there: with fewer coins than asked, nothing changes.
    void CoinsSpent(int spentCoins);

    // Adds the theme if it is not owned yet; the list stays sorted and without repeats.
    void AddThemeId(int themeId);
    const std::vector<int32_t>& GetAvailableThemeIds() const { return availableThemeIds; }

    // The three power-up stocks. The decreases have no floor: the footer checks the stock first.
    int GetHintCount() const { return extraHintCount; }
    void AddHintCount(int count);
    void DecreaseHintCount();
    int GetShuffleCount() const { return extraShuffleCount; }
    void AddShuffleCount(int count);
    void DecreaseShuffleCount();
    int GetRevealCount() const { return extraRevealCount; }
    void AddRevealCount(int count);
    void DecreaseRevealCount();

    int GetFoundExtraLetterCount() const { return foundExtraLetterCount; }
    // Adds letters to the dictionary counter; true when a reward is due, in which case one
    // FoundExtraLetterRewardLimit is taken off (only one per call).
    bool AddFoundExtraLetterCount(int count);

    // Both only move while the brain system is switched on for this player.
    void IncreaseWordCount(int amount);
    int GetWordCount() const { return wordCount; }
    void SetIncreasedBrainRank(int newRank);
    int GetBrainRank() const { return brainRank; }

    void SetInitialTickets(int count) { tickets = count; }
    bool HasTickets() const { return tickets > 0; }
    int GetTickets() const { return tickets; }
    void ConsumeTicket();
    // Capped at the ticket maximum.
    void IncreaseTickets(int amount);

    // Adds the stored combo count x 100 and tells the header's counter to count up by as much.
    void IncreasePoints();
    int GetPoints() const { return points; }

    int GetGems() const { return gems; }
    int GetCurrentBonusLevelId() const { return currentBonusLevelId; }

    // A stored record can hold values no play produces (a negative balance, counter or level id):
    // each such value becomes the nearest valid one, 0. Returns "name=old" for every value changed,
    // empty when the record was plausible. A level id past the last level is valid (all played).
    std::vector<std::string> ClampImplausibleValues();

    bool operator==(const Player&) const = default;

private:
    // Only the fifteen stored values live here: every member is serialised.
    int32_t coins = Constants::InitialCoins;
    int32_t gems = Constants::InitialGems;
    int32_t currentLevelId = 0;
    int32_t currentLevelEnglishId = 0;
    int32_t currentDailyPuzzleId = 0;
    int32_t currentBonusLevelId = 0;
    std::vector<int32_t> availableThemeIds{0};
    int32_t foundExtraLetterCount = 0;
    int32_t extraHintCount = Constants::InitialHintCount;
    int32_t extraShuffleCount = Constants::InitialShuffleCount;
    int32_t extraRevealCount = Constants::InitialRevealCount;
    int32_t wordCount = 0;
    int32_t brainRank = 0;
    int32_t tickets = 0;
    int32_t points = 0;

    VK_JSON_FIELDS_FRIEND(Player, coins, gems, currentLevelId, currentLevelEnglishId, currentDailyPuzzleId,
                          currentBonusLevelId, availableThemeIds, foundExtraLetterCount, extraHintCount,
                          extraShuffleCount, extraRevealCount, wordCount, brainRank, tickets, points)

    friend class PlayerFields;
};

// Field-by-field access for the legacy binary codec, which reads and writes the same fifteen names.
class PlayerFields {
public:
    static int32_t* IntField(Player& player, std::string_view name);
    static std::vector<int32_t>& ThemeIds(Player& player) { return player.availableThemeIds; }
    // The int fields in record order, with their names; P is Player or const Player.
    template <class P, class Visit>
    static void ForEachInt(P& player, Visit&& visit);
};

template <class P, class Visit>
void PlayerFields::ForEachInt(P& p, Visit&& visit) {
    visit("coins", p.coins);
    visit("gems", p.gems);
    visit("currentLevelId", p.currentLevelId);
    visit("currentLevelEnglishId", p.currentLevelEnglishId);
    visit("currentDailyPuzzleId", p.currentDailyPuzzleId);
    visit("currentBonusLevelId", p.currentBonusLevelId);
    visit("foundExtraLetterCount", p.foundExtraLetterCount);
    visit("extraHintCount", p.extraHintCount);
    visit("extraShuffleCount", p.extraShuffleCount);
    visit("extraRevealCount", p.extraRevealCount);
    visit("wordCount", p.wordCount);
    visit("brainRank", p.brainRank);
    visit("tickets", p.tickets);
    visit("points", p.points);
}

}  // namespace Core::Data
