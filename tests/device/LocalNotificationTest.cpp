// Reminders: the day-by-day word patterns, the two series and their times, the English and
// failure cases, and which series a launch from a reminder names.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/data/GameClock.h"
#include "core/logic/GameManager.h"
#include "device/LocalNotificationManager.h"
#include "tests/ui/UiFixture.h"

namespace {

using TARVO::Utils::FileNotificationService;
using TARVO::Utils::INotificationService;
using TARVO::Utils::LocalDateTime;
using TARVO::Utils::LocalNotificationManager;

// Each day uncovers the rightmost letter that is still hidden. Day 0 of "ABCDEFG" hides B, D and
// F; day 1 gives back F, day 2 D and day 3 B, after which the whole word stays.
TEST(NotificationWordPatternTest, EachDayShowsALongerTailOfTheWord) {
    struct Case {
        const char* word;
        std::vector<std::string> days;  // day 0 onward; later days show the whole word
    };
    const Case cases[] = {
        {"ABCDEFG", {"A_C_E_G", "A_C_EFG", "A_CDEFG", "ABCDEFG"}},
        {"ABCDEFGHI", {"A_C_E_G_I", "A_C_E_GHI", "A_C_EFGHI", "A_CDEFGHI", "ABCDEFGHI"}},
        {"ABCDE", {"A_C_E", "A_CDE", "ABCDE"}},
        {"ABCD", {"A_CD", "ABCD"}},
        {"ABC", {"A_C", "ABC"}},
        {"AB", {"A_", "AB"}},
        // Turkish letters are one letter each, not two bytes.
        {"KÖPEK", {"K_P_K", "K_PEK", "KÖPEK"}},
    };
    for (const Case& c : cases) {
        for (int day = 0; day < 7; ++day) {
            // The index is held at the last entry, so a short list stands for all seven days: "AB"
            // has two entries, and days 1 to 6 are each compared with "AB".
            const std::string expected = c.days[std::min<size_t>(static_cast<size_t>(day), c.days.size() - 1)];
            EXPECT_EQ(LocalNotificationManager::WordPattern(c.word, day), expected) << c.word << " day " << day;
        }
    }
}

// Records what is scheduled; can play a launch from a reminder or a refusing platform.
class RecordingService : public FileNotificationService {
public:
    RecordingService() : FileNotificationService({}) {}
    std::optional<int> LaunchNotificationId() override { return launchId; }
    // The throw comes before the base class sees the reminder, so a refused one never gets into
    // Scheduled() and Ids() stays empty.
    void Send(const TARVO::Utils::ScheduledNotification& n) override {
        if (failSends) throw std::runtime_error("no permission");
        FileNotificationService::Send(n);
    }
    // Keeps the order of Scheduled(), so comparing the result with a list checks the order of the
    // reminders as well as their ids.
    std::vector<int> Ids() const {
        std::vector<int> ids;
        for (const auto& n : Scheduled()) ids.push_back(n.id);
        return ids;
    }
    std::optional<int> launchId;
    bool failSends = false;
};

// Puts a recording service and a fixed clock in place of the global ones for each test. Both
// earlier values are kept and put back, because they are shared by the whole test process.
class LocalNotificationTest : public UiTests::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        auto owned = std::make_unique<RecordingService>();
        // The raw pointer is taken before ownership moves to Install. It is for use only while the
        // recording service is installed, which is until TearDown puts the previous one back.
        service = owned.get();
        previous = INotificationService::Install(std::move(owned));
        // Noon on 28 February 2027, local time: the series cross into March.
        std::tm noon{};
        // tm_year counts from 1900 and tm_mon from zero, so 127 and 1 mean February 2027.
        noon.tm_year = 127;
        noon.tm_mon = 1;
        noon.tm_mday = 28;
        noon.tm_hour = 12;
        // A negative value makes mktime work out for itself whether daylight saving time applies,
        // so noon is noon in whatever zone the test runs.
        noon.tm_isdst = -1;
        const auto at = std::chrono::system_clock::from_time_t(std::mktime(&noon));
        previousClock = Core::Data::GameClock::SetSource([at] { return at; });
    }
    void TearDown() override {
        Core::Data::GameClock::SetSource(previousClock);
        INotificationService::Install(std::move(previous));
        // These four flags are static and outlive the manager that set them, so a launch played in
        // one test would still show in the next.
        LocalNotificationManager::didComeFromDailyPuzzleNotification = false;
        LocalNotificationManager::didComeFromNormalPuzzleNotification = false;
        Core::Logic::GameManager::openedFromDailyPuzzleNotification = false;
        Core::Logic::GameManager::openedFromNormalPuzzleNotification = false;
        UiFixture::TearDown();
    }
    // The Step lets the new component start, so the schedule and the launch flags can be checked
    // as soon as this returns.
    LocalNotificationManager* CreateManager() {
        auto* manager = Engine::Node::Create("Reminders", Scene())->AddComponent<LocalNotificationManager>();
        Step();
        return manager;
    }

    RecordingService* service = nullptr;
    std::unique_ptr<INotificationService> previous;
    Core::Data::GameClock::Source previousClock;
};

TEST_F(LocalNotificationTest, TurkishPlayerGetsTheDailyAndTheNextLevelSeries) {
    LocalNotificationManager* manager = CreateManager();
    // At most ten daily reminders are expected, however many puzzles are available, which bounds
    // their ids to 2223 through 2232.
    const int daily = std::min(data->GetNextAvailableDailyPuzzleCount(), 10);
    // With no daily reminder, the front of the list would belong to the other series and the
    // checks below would compare the wrong one.
    ASSERT_GT(daily, 0);
    std::vector<int> expected;
    for (int day = 1; day <= daily; ++day) expected.push_back(2222 + day);
    // The next-level series has seven reminders, ids 1112 to 1118, and comes after all the daily
    // ones.
    for (int d = 0; d < 7; ++d) expected.push_back(1112 + d);
    EXPECT_EQ(service->Ids(), expected);

    const auto& all = service->Scheduled();
    // The clock stands at noon on 28 February, and 2027 is no leap year, so the next day is 1
    // March. The series starts on that day although 12:30 today is still ahead.
    EXPECT_EQ(all.front().fireTime, (LocalDateTime{2027, 3, 1, 12, 30}));
    EXPECT_EQ(all.front().title, "Bunu Kaçırma!");
    // The daily reminders fill indexes 0 to daily - 1, so this index is the first of the
    // next-level series.
    const auto& firstNormal = all[static_cast<size_t>(daily)];
    EXPECT_EQ(firstNormal.fireTime, (LocalDateTime{2027, 3, 1, 19, 30}));
    EXPECT_EQ(all.back().fireTime, (LocalDateTime{2027, 3, 7, 19, 30}));
    // The next level's longest word behind its topic, hidden at first, whole in the end.
    const auto level = data->GetNextLevel();
    ASSERT_TRUE(level);
    EXPECT_EQ(firstNormal.title, "Yardım eder misin?");
    // With a start position of 0, rfind can match only at the very beginning, which makes this a
    // prefix test. The word's pattern after the arrow is left unchecked.
    EXPECT_EQ(firstNormal.text.rfind(level->topic + " → ", 0), 0u) << firstNormal.text;
    EXPECT_EQ(all.back().title, "Bu kelime bizden!");
    EXPECT_EQ(all.back().channel, "VokarinChannel");

    // A rebuild (pause or resume) replaces the schedule rather than adding to it.
    manager->OnApplicationPause(true);
    EXPECT_EQ(service->Ids(), expected);

    // In English nothing new is scheduled, and the Turkish reminders are taken back.
    Core::Localization::LanguageManager::ChangeLanguage(Core::Enums::GameLanguage::English);
    // The language change alone is not what is checked here: the resume rebuilds the schedule, and
    // after that rebuild the list must be empty.
    manager->OnApplicationPause(false);
    EXPECT_TRUE(service->Ids().empty());
}

// The ids decide the series: 2223 and 2232 are the two ends of the daily range, while 1111 and
// 2233 lie just outside the ranges and must name neither. A launch without any id names neither as
// well.
TEST_F(LocalNotificationTest, LaunchFromAReminderNamesItsSeriesAndARefusingPlatformOnlyLogs) {
    struct Case {
        std::optional<int> id;
        bool daily;
        bool normal;
    };
    for (const Case& c : {Case{1115, false, true}, Case{2223, true, false}, Case{2232, true, false},
                          Case{2233, false, false}, Case{1111, false, false}, Case{std::nullopt, false, false}}) {
        SCOPED_TRACE(c.id.value_or(-1));
        // Both settings must be made before CreateManager, because the manager asks for the launch
        // id and sends its reminders while it starts.
        service->launchId = c.id;
        service->failSends = true;
        LocalNotificationManager* manager = CreateManager();
        EXPECT_EQ(LocalNotificationManager::didComeFromDailyPuzzleNotification, c.daily);
        EXPECT_EQ(LocalNotificationManager::didComeFromNormalPuzzleNotification, c.normal);
        EXPECT_EQ(Core::Logic::GameManager::openedFromNormalPuzzleNotification, c.normal);
        // Every Send has thrown by now, yet the manager was created and the flags were set: a
        // refusal must not escape from its start.
        EXPECT_TRUE(service->Ids().empty());
        // The old manager is taken away before the next case, and the Step gives the scene a frame
        // to carry that out.
        manager->GetNode()->Destroy();
        Step();
        // Cleared by hand since TearDown runs only after the last case. A normal flag left over
        // from 1115 could otherwise spoil the check for 2223, which expects false.
        LocalNotificationManager::didComeFromDailyPuzzleNotification = false;
        LocalNotificationManager::didComeFromNormalPuzzleNotification = false;
        Core::Logic::GameManager::openedFromDailyPuzzleNotification = false;
        Core::Logic::GameManager::openedFromNormalPuzzleNotification = false;
    }
}

}  // namespace

namespace {

// The schedule file is written once per rebuild, and not at all when the rebuild changed nothing.
TEST(FileNotificationServiceTest, ARebuildWritesOnceAndAnUnchangedScheduleNotAtAll) {
    namespace fs = std::filesystem;
    // The process id in the name keeps test runs that go on at the same time out of each other's
    // directory.
    const fs::path dir = fs::temp_directory_path() / ("vk_notify_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "notifications.json";
    // The inode number tells whether the file was replaced: a new file moved over the old one has
    // another number. Zero stands for a file that does not exist.
    auto fileId = [&]() -> unsigned long {
        struct stat st {};
        return ::stat(file.c_str(), &st) == 0 ? static_cast<unsigned long>(st.st_ino) : 0ul;
    };
    TARVO::Utils::ScheduledNotification first;
    first.id = 2223;
    first.title = "Bunu Kaçırma!";
    first.text = "Ödüllü günlük bulmacan seni bekliyor!";
    first.fireTime = {2027, 3, 1, 12, 30};
    // Only the id differs, so the two reminders can be told apart by nothing else.
    TARVO::Utils::ScheduledNotification second = first;
    second.id = 2224;
    {
        FileNotificationService service(file);
        service.BeginUpdate();
        // Nothing is scheduled under this id yet; cancelling it must neither fail nor cause a
        // write within the update.
        service.Cancel(2223);
        service.Send(first);
        service.Send(second);
        EXPECT_FALSE(fs::exists(file)) << "nothing is written in the middle of a rebuild";
        service.EndUpdate();
        ASSERT_TRUE(fs::exists(file));
    }
    const unsigned long written = fileId();
    {
        // Another run rebuilds the same schedule: the file stays as it is.
        FileNotificationService service(file);
        service.BeginUpdate();
        // The same ids are sent without cancelling them first, so a reminder has to take the place
        // of the stored one with its id for the schedule to count as unchanged.
        service.Send(first);
        service.Send(second);
        service.EndUpdate();
        EXPECT_EQ(fileId(), written);
        // This call stands outside BeginUpdate and EndUpdate, so the write happens at once and not
        // at a later EndUpdate.
        service.Cancel(2224);  // a real change is written
        EXPECT_NE(fileId(), written);
    }
    fs::remove_all(dir);
}

}  // namespace
