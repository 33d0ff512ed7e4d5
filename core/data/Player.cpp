/*
 * Holds the rules by which each change alters the player's record. Nothing here saves: an edit
 * reaches the disk when it is made through PlayerStore::Change. Level calls without a language ask
 * GameContext for it and pass on to the forms that take one. Stock changes go through StockRules,
 * while the repair of bad values and the lookup by name both walk the int fields through
 * ForEachInt.
 */
#include "core/data/Player.h"

#include <algorithm>
#include <limits>

#include "core/data/GameContext.h"
#include "core/data/StockRules.h"
#include "core/utils/Saturating.h"
#include "engine/storage/Preferences.h"

namespace Core::Data {

namespace {

using Utils::SaturatingAdd;

bool IsBrainSystemAvailable() {
    return Engine::Preferences::Instance().GetInt(PrefKeys::IsBrainSystemAvailable) == 1;
}

}  // namespace

void Player::LevelPassed() {
    LevelPassed(GameContext::Language());
}

void Player::LevelPassed(Enums::GameLanguage language) {
    // English has its own level index and all other languages share one, so switching between two
    // of those keeps the same progress.
    if (language == Enums::GameLanguage::English) {
        currentLevelEnglishId = SaturatingAdd(currentLevelEnglishId, 1);
    } else {
        currentLevelId = SaturatingAdd(currentLevelId, 1);
    }
}

int Player::GetCurrentLevelId() const {
    return GetCurrentLevelId(GameContext::Language());
}

int Player::GetCurrentLevelId(Enums::GameLanguage language) const {
    return language == Enums::GameLanguage::English ? currentLevelEnglishId : currentLevelId;
}

void Player::SetCurrentLevelId(int id) {
    SetCurrentLevelId(id, GameContext::Language());
}

void Player::SetCurrentLevelId(int id, Enums::GameLanguage language) {
    if constexpr (!Constants::IsDebug) return;
    if (language == Enums::GameLanguage::English) {
        currentLevelEnglishId = id;
    } else {
        currentLevelId = id;
    }
}

void Player::DailyPuzzlePassed() {
    currentDailyPuzzleId = SaturatingAdd(currentDailyPuzzleId, 1);
}

void Player::AddCoins(int addedCoins) {
    coins = StockRules::Added(StockRules::Coins, coins, addedCoins);
}

void Player::CoinsSpent(int spentCoins) {
    coins = StockRules::Decreased(StockRules::Coins, coins, spentCoins);
}

void Player::AddThemeId(int themeId) {
    // A repeat leaves the list untouched, which keeps it free of duplicates; the sort below makes
    // its order independent of when themes were unlocked.
    if (std::find(availableThemeIds.begin(), availableThemeIds.end(), themeId) != availableThemeIds.end()) return;
    availableThemeIds.push_back(themeId);
    std::sort(availableThemeIds.begin(), availableThemeIds.end());
}

void Player::AddHintCount(int count) {
    extraHintCount = StockRules::Added(StockRules::PowerUp, extraHintCount, count);
}
void Player::DecreaseHintCount() {
    extraHintCount = StockRules::Decreased(StockRules::PowerUp, extraHintCount, 1);
}
void Player::AddShuffleCount(int count) {
    extraShuffleCount = StockRules::Added(StockRules::PowerUp, extraShuffleCount, count);
}
void Player::DecreaseShuffleCount() {
    extraShuffleCount = StockRules::Decreased(StockRules::PowerUp, extraShuffleCount, 1);
}
void Player::AddRevealCount(int count) {
    extraRevealCount = StockRules::Added(StockRules::PowerUp, extraRevealCount, count);
}
void Player::DecreaseRevealCount() {
    extraRevealCount = StockRules::Decreased(StockRules::PowerUp, extraRevealCount, 1);
}

bool Player::AddFoundExtraLetterCount(int count) {
    const int32_t sum = SaturatingAdd(foundExtraLetterCount, count);
    if (sum >= Constants::FoundExtraLetterRewardLimit) {
        // The surplus carries over: two short of the limit plus 5 letters leaves 3. A count worth
        // two limits leaves one whole limit in the counter, and the next call then returns true
        // even for 0 letters.
        foundExtraLetterCount = sum - Constants::FoundExtraLetterRewardLimit;
        return true;
    }
    foundExtraLetterCount = sum;
    return false;
}

void Player::IncreaseWordCount(int amount) {
    // The preference is read on every call, so words found while the system is off are not counted
    // later.
    if (!IsBrainSystemAvailable()) return;
    wordCount = SaturatingAdd(wordCount, amount);
}

void Player::SetIncreasedBrainRank(int newRank) {
    if (!IsBrainSystemAvailable()) return;
    // Replaces the rank as given, without comparing it with the old one.
    brainRank = newRank;
}

void Player::ConsumeTicket() {
    tickets = StockRules::Decreased(StockRules::Tickets, tickets, 1);
}

void Player::IncreaseTickets(int amount) {
    tickets = StockRules::Added(StockRules::Tickets, tickets, amount, Constants::MaxTicketsCount());
}

void Player::IncreasePoints() {
    // A combo count of 3 adds 300 points. The header's counter is told the amount added, not the
    // new total.
    const int added = Utils::SaturatingMultiply(Engine::Preferences::Instance().GetInt(PrefKeys::ComboCount), 100);
    points = SaturatingAdd(points, added);
    GameContext::PointsAdded(added);
}

std::vector<std::string> Player::ClampImplausibleValues() {
    std::vector<std::string> changed;
    // Every stored number is an amount, a count or an index: none is ever below zero.
    PlayerFields::ForEachInt(*this, [&](std::string_view name, int32_t& value) {
        // The visitor gets a reference into the record, so setting value repairs the field itself;
        // the old number is noted first. Theme ids are not among the visited fields.
        if (value >= 0) return;
        changed.push_back(std::string(name) + "=" + std::to_string(value));
        value = 0;
    });
    return changed;
}

// Returns a pointer into p, valid only as long as p is, or null for an unknown name. The theme
// list is not an int field, so its name gives null too.
int32_t* PlayerFields::IntField(Player& p, std::string_view name) {
    int32_t* found = nullptr;
    ForEachInt(p, [&](std::string_view fieldName, int32_t& value) {
        if (fieldName == name) found = &value;
    });
    return found;
}

}  // namespace Core::Data
