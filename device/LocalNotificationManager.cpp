/*
 * Keeps two series of local notifications up to date: one for coming daily puzzles and one that
 * reveals a word of the next level bit by bit. Awake claims the single place, registers the
 * channel and notes whether a notification opened the game; Start and every pause change then
 * cancel both series and build them again from the player's current data. A notification's id is
 * its series' base id plus its position counted from 1, and scheduling, cancelling and launch
 * detection all rely on that. Service exceptions caught here are logged, and the game goes on
 * without the notifications.
 */
#include "device/LocalNotificationManager.h"

#include <exception>
#include <vector>

#include "core/data/DataManager.h"
#include "core/data/GameClock.h"
#include "core/localization/LanguageManager.h"
#include "core/logic/GameManager.h"
#include "engine/core/Printer.h"
#include "engine/scene/Node.h"
#include "engine/scene/SingleInstance.h"

namespace TARVO::Utils {

namespace {

// The word's letters, each a whole UTF-8 character (Turkish letters take two bytes).
std::vector<std::string> Letters(std::string_view word) {
    std::vector<std::string> letters;
    size_t i = 0;
    while (i < word.size()) {
        const auto lead = static_cast<unsigned char>(word[i]);
        // The lead byte tells the length: "şal" is four bytes, and its first byte 0xC5 lies below
        // 0xE0, so two bytes form the first of three letters.
        size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // A character cut short at the end of the text becomes a shorter last piece.
        length = std::min(length, word.size() - i);
        letters.emplace_back(word.substr(i, length));
        i += length;
    }
    return letters;
}

std::string Join(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) text += part;
    return text;
}

// Both series stop here for other languages, since their texts are written in Turkish only.
bool IsTurkish() {
    return Core::Localization::LanguageManager::GetLanguage() == Core::Enums::GameLanguage::Turkish;
}

}  // namespace

LocalNotificationManager* LocalNotificationManager::Instance() {
    return Engine::SingleInstance<LocalNotificationManager>::Instance();
}

// Shows a word with gaps that close as day grows. Day 0 hides every second letter except the last
// one; later days open letters from the end backwards, with the second letter opened last. KALEM
// gives "K_L_M" on day 0, "K_LEM" on day 1 and the whole word from day 2.
std::string LocalNotificationManager::WordPattern(std::string_view word, int day) {
    const std::vector<std::string> c = Letters(word);
    const int length = static_cast<int>(c.size());
    // Words this short get fixed patterns, as the general rule below would add the last letter a
    // second time for three letters and read past the end for two.
    if (day == 0 && length == 4) return c[0] + "_" + c[2] + c[3];
    if (day == 0 && length == 3) return c[0] + "_" + c[2];
    if (day == 0 && length == 2) return c[0] + "_";
    // The whole word appears from day (length - 1) - length / 2 on: day 2 for five letters, day 3
    // for seven. Words of one letter or none are returned as they are.
    if (length < 3 || day >= (length - 1) - length / 2) return Join(c);

    std::string shown = c[0] + "_" + c[2];
    bool revealing = false;
    for (int i = 3; i <= length - 2; ++i) {
        // Once set, this stays on for the rest of the word. With seven letters on day 1, i = 3
        // gives 2 and stays hidden, while i = 4 gives 1 and opens everything from there.
        if (day > 0 && day == (length - i) / 2) revealing = true;
        const bool show = day == 0 ? i % 2 == 0 : (i % 2 == 0 || revealing);
        shown += show ? c[static_cast<size_t>(i)] : "_";
    }
    return shown + c.back();
}

LocalDateTime LocalNotificationManager::DaysFromToday(int days, int hour, int minute) {
    using namespace std::chrono;
    // Adding to sys_days carries over month and year ends, so 30 January plus 3 days is 2
    // February. The hour and minute pass through unchanged.
    const year_month_day target{sys_days{Core::Data::GameClock::LocalToday()} + std::chrono::days{days}};
    return {static_cast<int>(target.year()), static_cast<int>(static_cast<unsigned>(target.month())),
            static_cast<int>(static_cast<unsigned>(target.day())), hour, minute};
}

void LocalNotificationManager::Awake() {
    if (!Engine::SingleInstance<LocalNotificationManager>::Claim(this)) return;
    // Set before the service is looked up, so it holds even without one; rescheduling then returns
    // early by itself.
    claimed = true;
    GetNode()->DontDestroyOnLoad();
    INotificationService* service = INotificationService::Current();
    if (!service) {
        Engine::Printer::Print("Notifications are not available on this device");
        return;
    }
    try {
        service->RegisterChannel(ChannelId, "Vokarin", "Generic notifications.");
        service->CancelAllDisplayed();
        if (std::optional<int> id = service->LaunchNotificationId()) {
            // Ids start at base + 1, so the base itself is excluded and base + maximum is
            // included, the same range that rescheduling cancels.
            if (*id > DailyPuzzleNotificationId && *id <= DailyPuzzleNotificationId + MaxDailyPuzzleNotificationCount) {
                didComeFromDailyPuzzleNotification = true;
                Core::Logic::GameManager::openedFromDailyPuzzleNotification = true;
            } else if (*id > NormalPuzzleNotificationId &&
                       *id <= NormalPuzzleNotificationId + MaxNormalPuzzleNotificationCount) {
                didComeFromNormalPuzzleNotification = true;
                Core::Logic::GameManager::openedFromNormalPuzzleNotification = true;
            }
        }
    } catch (const std::exception& e) {
        Engine::Printer::Print(std::string("Notifications are not available: ") + e.what());
    }
}

void LocalNotificationManager::Start() {
    if (claimed) RescheduleAllLocalNotifications();
}

// The argument is ignored: pausing and resuming both rebuild the series, so progress made in
// between is taken in.
void LocalNotificationManager::OnApplicationPause(bool) {
    if (claimed) RescheduleAllLocalNotifications();
}

void LocalNotificationManager::RequestAuthorization() {
    if (INotificationService* service = INotificationService::Current()) {
        try {
            service->RequestAuthorization();
        } catch (const std::exception& e) {
            Engine::Printer::Print(std::string("Bildirim izni istenemedi: ") + e.what());
        }
    }
}

void LocalNotificationManager::RescheduleAllLocalNotifications() {
    INotificationService* service = INotificationService::Current();
    if (!service) return;
    // The series are rebuilt from scratch; the service hears the result once.
    service->BeginUpdate();
    try {
        // The full id range is cancelled, not just what will be sent again. After a switch away
        // from Turkish nothing is scheduled anew, and the old notifications must still go.
        for (int day = 1; day <= MaxDailyPuzzleNotificationCount; ++day)
            service->Cancel(DailyPuzzleNotificationId + day);
        for (int d = 0; d < MaxNormalPuzzleNotificationCount; ++d) service->Cancel(NormalPuzzleNotificationId + 1 + d);
        ScheduleDailySeries(*service);
        ScheduleNormalSeries(*service);
    } catch (const std::exception& e) {
        Engine::Printer::Print(std::string("Bildirim kurulamadı: ") + e.what());
    }
    // Kept apart from the block above so that the update opened by BeginUpdate is closed even when
    // scheduling threw.
    try {
        service->EndUpdate();
    } catch (const std::exception& e) {
        Engine::Printer::Print(std::string("Bildirim kurulamadı: ") + e.what());
    }
}

void LocalNotificationManager::ScheduleDailySeries(INotificationService& service) {
    if (!IsTurkish()) return;
    auto* data = Core::Data::DataManager::Instance();
    if (!data) return;
    // The cap keeps the ids inside the range that is cancelled and recognised at launch. The first
    // notification is for tomorrow; a count of 0 sends none.
    const int count = std::min(data->GetNextAvailableDailyPuzzleCount(), MaxDailyPuzzleNotificationCount);
    for (int day = 1; day <= count; ++day)
        service.Send({DailyPuzzleNotificationId + day, "Bunu Kaçırma!", "Ödüllü günlük bulmacan seni bekliyor!",
                      DaysFromToday(day, 12, 30), "icon_small", "icon_large", ChannelId});
}

void LocalNotificationManager::ScheduleNormalSeries(INotificationService& service) {
    if (!IsTurkish()) return;
    auto* data = Core::Data::DataManager::Instance();
    if (!data) return;
    std::optional<Core::Models::Level> next = data->GetNextLevel();
    if (!next) return;
    // The longest word; of equal ones the last listed.
    std::string base;
    size_t baseLength = 0;
    for (const std::string& word : next->words) {
        // Counted in letters, not bytes, or words with two-byte Turkish letters would seem longer
        // than they are.
        const size_t length = Letters(word).size();
        if (length >= baseLength) {
            base = word;
            baseLength = length;
        }
    }
    // Happens when the level lists no words or only empty ones.
    if (base.empty()) return;
    std::vector<std::string> topicLetters = Letters(next->topic);
    std::string topic = next->topic;
    // Up to 32 letters stay whole; a longer topic is cut to 30 letters plus three dots. Cutting by
    // letters never splits a UTF-8 character.
    if (topicLetters.size() > 32) {
        topicLetters.resize(30);
        topic = Join(topicLetters) + "...";
    }
    for (int d = 0; d < MaxNormalPuzzleNotificationCount; ++d) {
        // The pattern's day counts from 0 while the date counts from tomorrow, so d = 0 is sent
        // tomorrow with the most letters hidden.
        const std::string shown = WordPattern(base, d);
        // A gap left in the word means the title asks for help; once the word is complete, the
        // title presents it as a gift.
        const bool hidden = shown.find('_') != std::string::npos;
        service.Send({NormalPuzzleNotificationId + 1 + d, hidden ? "Yardım eder misin?" : "Bu kelime bizden!",
                      topic + " → " + shown, DaysFromToday(d + 1, 19, 30), "icon_small", "icon_large", ChannelId});
    }
}

}  // namespace TARVO::Utils
