// Tickets: who has them, the catch-up of periods that passed while the game was closed, the
// frame-driven count-down, and the time the no-tickets dialog shows.
#include <gtest/gtest.h>

#include <string>

#include "core/data/DataManager.h"
#include "core/data/TicketSystem.h"
#include "tests/core/data/DataTestSupport.h"
#include "ui/dialogs/NoTicketsDialogUi.h"

namespace {

using Core::Data::TicketSystem;
constexpr int64_t kMinute = 60'000;

class TicketSystemTest : public DataTesting::DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        prefs->SetString("ticket_system_exp", "B");  // 15 tickets
        manager = StartServices();
        Step();
    }
    int64_t Now() const { return Core::Data::GameClock::NowUnixMilliseconds(); }
    void KeepTickets(int count) {
        while (manager->GetTickets() > count) manager->ConsumeTicket();
    }
    // The ticket system joins the data manager, as when the game starts.
    TicketSystem* StartTickets() {
        auto* tickets = manager->GetNode()->AddComponent<TicketSystem>();
        Step();
        return tickets;
    }
    int64_t StoredStart() const { return std::stoll(prefs->GetString("ticketsConsumeTimestamp", "0")); }

    Core::Data::DataManager* manager = nullptr;
};

TEST_F(TicketSystemTest, PeriodsThatPassedWhileClosedArePaidOnceAndTheCurrentOneRunsOn) {
    KeepTickets(10);
    const int64_t start = Now() - 20 * kMinute;
    prefs->SetString("ticketsConsumeTimestamp", std::to_string(start));
    TicketSystem* tickets = StartTickets();
    EXPECT_EQ(manager->GetTickets(), 13);
    EXPECT_EQ(StoredStart(), start + 18 * kMinute);
    ASSERT_TRUE(tickets->IsTimerActive());
    EXPECT_NEAR(static_cast<double>(tickets->GetTimeLeft()), 4.0 * kMinute, 100.0);

    // Pausing and coming back grants nothing more before the period ends.
    tickets->OnApplicationPause(true);
    EXPECT_FALSE(tickets->IsTimerActive());
    tickets->OnApplicationPause(false);
    tickets->OnApplicationPause(true);
    tickets->OnApplicationPause(false);
    EXPECT_EQ(manager->GetTickets(), 13);
    EXPECT_TRUE(tickets->IsTimerActive());
}

TEST_F(TicketSystemTest, LongAbsenceFillsUpAndForgetsTheStart) {
    KeepTickets(2);
    prefs->SetString("ticketsConsumeTimestamp", std::to_string(Now() - 120 * kMinute));
    TicketSystem* tickets = StartTickets();
    EXPECT_EQ(manager->GetTickets(), 15);
    EXPECT_FALSE(prefs->HasKey("ticketsConsumeTimestamp"));
    EXPECT_FALSE(tickets->IsTimerActive());
}

TEST_F(TicketSystemTest, ASpentTicketStartsTheCountdownThatBringsItBackOnTheFrameClock) {
    TicketSystem* tickets = StartTickets();
    ASSERT_EQ(manager->GetTickets(), 15);
    manager->ConsumeTicket();
    EXPECT_EQ(manager->GetTickets(), 14);
    EXPECT_EQ(StoredStart(), Now() - 1000);
    ASSERT_TRUE(tickets->IsTimerActive());
    EXPECT_EQ(tickets->GetTimeLeft(), 6 * kMinute - 1000);
    // What the dialog shows: the running period plus the whole ones still missing.
    EXPECT_EQ(Core::Ui::NoTicketsDialogUi::FormatTime(tickets->GetTimeLeft()), "00:05:59");

    StepSeconds(6.0f * 60.0f);
    EXPECT_EQ(manager->GetTickets(), 15) << "the count-down runs on frame time";
    EXPECT_FALSE(tickets->IsTimerActive()) << "full: no next period";
    EXPECT_FALSE(prefs->HasKey("ticketsConsumeTimestamp"));
}

// Joined the experiment after the record was made: no tickets and nothing stored. The refill
// starts at once instead of leaving the player locked out for good.
TEST_F(TicketSystemTest, NoTicketsAndNoRefillUnderWayStartsTheRefill) {
    KeepTickets(0);
    prefs->DeleteKey("ticketsConsumeTimestamp");
    TicketSystem::SetTicketSystemAvailable();
    while (manager->GetCurrentLevelId() <= 20) manager->LevelPassed();
    TicketSystem* tickets = StartTickets();
    EXPECT_TRUE(tickets->IsTimerActive());
    StepSeconds(6.0f * 60.0f + 1.0f);
    EXPECT_EQ(manager->GetTickets(), 1);
}

TEST_F(TicketSystemTest, OnlyForTheExperimentsUsersPastTheActivationLevel) {
    EXPECT_FALSE(TicketSystem::IsTicketSystemAvailable());
    TicketSystem::SetTicketSystemAvailable();
    EXPECT_FALSE(TicketSystem::IsTicketSystemAvailable()) << "level 0";
    while (manager->GetCurrentLevelId() <= 20) manager->LevelPassed();
    EXPECT_TRUE(TicketSystem::IsTicketSystemAvailable());
}

TEST(NoTicketsTimeTest, FormatsHoursMinutesAndSeconds) {
    struct Case {
        int64_t ms;
        const char* text;
    };
    for (const Case& c : {Case{0, "00:00:00"}, Case{359'000, "00:05:59"}, Case{3'600'000 + 61'000, "01:01:01"},
                          Case{-5, "00:00:00"}, Case{25 * 3'600'000LL, "01:00:00"}})
        EXPECT_EQ(Core::Ui::NoTicketsDialogUi::FormatTime(c.ms), c.text) << c.ms;
}

}  // namespace
