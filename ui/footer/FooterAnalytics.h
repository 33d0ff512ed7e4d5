#pragma once

#include "core/enums/PowerUpType.h"

namespace GameSystem::UI::Footer {

// What the footer tells the level's statistics and the analytics sink about its buttons.
namespace FooterAnalytics {

// A power-up use: one more in the level's statistics and a "powerUpUsed" report.
void SendLog(Core::Enums::PowerUpType type, bool isCoinSink);
// A tap during the first-play period, reported by action name.
void ReportFtueAction(const char* action);
const char* PowerUpName(Core::Enums::PowerUpType type);

}  // namespace FooterAnalytics

}  // namespace GameSystem::UI::Footer
