// The extra-word dictionary: the word list read on a worker, lookups under the language's casing,
// the extra words found and their save file, and the letters counted toward the coin reward.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <thread>

#include "core/data/SaveSystem.h"
#include "core/dictionary/DictionaryMaster.h"
#include "core/localization/LanguageManager.h"
#include "tests/core/data/DataTestSupport.h"

namespace {

using Core::Enums::GameLanguage;
using Core::Localization::LanguageManager;
using Core::Logic::DictionaryMaster;
using Core::Logic::DictionaryWordList;
using Core::Logic::DictionaryWordListResult;

// The shipped list's shape in miniature: lower-case Turkish spelling, English words beside them,
// an empty line and one Windows line end.
constexpr const char* kWordList =
    "kırmızı\n"
    "ışık\n"
    "istanbul\n"
    "köpek\n"
    "ink\n"
    "\n"
    "kalem\r\n"
    "su\n";

class DictionaryMasterTest : public DataTesting::DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        LanguageManager::ChangeLanguage(GameLanguage::Turkish);
    }

    void TearDown() override {
        DictionaryMaster::SetWordListLoader({});
        DataFixture::TearDown();
        LanguageManager::ResetForTests();
    }

    // A master on its own service node, started, with its list installed.
    DictionaryMaster* StartMaster(bool waitForList = true) {
        auto* master = Engine::Node::Create("DictionaryMaster", Scene())->AddComponent<DictionaryMaster>();
        Step();
        if (waitForList) master->WaitForWordList();
        return master;
    }

    void RestartMaster(DictionaryMaster*& master) {
        master->GetNode()->Destroy();
        Step();
        master = StartMaster();
    }

    int LogLinesWith(const std::string& fragment) const {
        int count = 0;
        for (const auto& line : logLines)
            if (line.find(fragment) != std::string::npos) ++count;
        return count;
    }
};

TEST(DictionaryWordListTest, LinesAreKeptExactlyAndEmptyOnesDropped) {
    struct Case {
        const char* text;
        std::vector<std::string> words;  // every word the list holds
        std::vector<std::string> notWords;
    };
    const std::vector<Case> cases = {
        {"", {}, {"", "elma"}},
        {"\n\n", {}, {"", "\n"}},
        {"elma", {"elma"}, {"elm", "elmas"}},
        {"elma\narmut\n", {"elma", "armut"}, {"elma\n", "armutelma"}},
        {"elma\n\n\narmut", {"elma", "armut"}, {""}},
        {"elma\r\narmut\r\n", {"elma\r", "armut\r"}, {"elma", "armut"}},
        {" elma \nelma\n", {" elma ", "elma"}, {"elma ", " elma"}},
    };
    for (const Case& c : cases) {
        const auto list = DictionaryWordList::Parse(c.text);
        EXPECT_EQ(list.Size(), c.words.size()) << c.text;
        for (const auto& word : c.words) EXPECT_TRUE(list.Contains(word)) << c.text << " / " << word;
        for (const auto& word : c.notWords) EXPECT_FALSE(list.Contains(word)) << c.text << " / " << word;
    }
}

TEST_F(DictionaryMasterTest, TheListReadOnAWorkerIsInstalledWholeByAFrame) {
    WriteAsset("Data/TDK/tdk", kWordList);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> workerDone = false;
    DictionaryMaster::SetWordListLoader([&, released](const std::filesystem::path& root) {
        released.wait();
        DictionaryWordListResult result = DictionaryWordList::Load(root);
        workerDone = true;
        return result;
    });

    DictionaryMaster* master = StartMaster(false);
    Step(3);
    EXPECT_FALSE(master->IsWordListReady());
    EXPECT_FALSE(master->DoesDictionaryContainTheWord("KIRMIZI"));

    release.set_value();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!workerDone && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    ASSERT_TRUE(workerDone);
    // The worker has finished, but nothing changes until the main thread's next frame.
    EXPECT_FALSE(master->DoesDictionaryContainTheWord("KIRMIZI"));
    while (!master->IsWordListReady() && std::chrono::steady_clock::now() < deadline) Step();
    ASSERT_TRUE(master->IsWordListReady());
    EXPECT_EQ(master->WordListSize(), 7u);
    for (const char* word : {"KIRMIZI", "IŞIK", "İSTANBUL", "KÖPEK", "SU"})
        EXPECT_TRUE(master->DoesDictionaryContainTheWord(word)) << word;
    EXPECT_EQ(LogLinesWith("DICTIONARY"), 0);
}

TEST_F(DictionaryMasterTest, LookupsLowerCaseWithTheLanguagesRules) {
    WriteAsset("Data/TDK/tdk", kWordList);
    DictionaryMaster* master = StartMaster();
    struct Case {
        GameLanguage language;
        const char* swiped;
        bool found;
    };
    const std::vector<Case> cases = {
        {GameLanguage::Turkish, "KIRMIZI", true},
        {GameLanguage::Turkish, "IŞIK", true},
        {GameLanguage::Turkish, "İSTANBUL", true},
        {GameLanguage::Turkish, "ISTANBUL", false},  // dotless: ıstanbul
        {GameLanguage::Turkish, "INK", false},       // ınk
        {GameLanguage::Turkish, "kırmızı", true},
        {GameLanguage::English, "INK", true},
        {GameLanguage::English, "IŞIK", false},  // işik, not the Turkish entry
        {GameLanguage::English, "KIRMIZI", false},
        {GameLanguage::English, "KÖPEK", true},
        // No trimming and no folding; the Windows line end never matches.
        {GameLanguage::Turkish, "KALEM", false},
        {GameLanguage::Turkish, " SU", false},
        {GameLanguage::Turkish, "KOPEK", false},
        {GameLanguage::Turkish, "", false},
    };
    for (const Case& c : cases) {
        LanguageManager::ChangeLanguage(c.language);
        EXPECT_EQ(master->DoesDictionaryContainTheWord(c.swiped), c.found)
            << c.swiped << (c.language == GameLanguage::Turkish ? " (Turkish)" : " (English)");
    }
}

TEST_F(DictionaryMasterTest, AWordIsAnExtraWordOnceInAnyCasingAndItsLettersCount) {
    WriteAsset("Data/TDK/tdk", kWordList);
    Core::Data::DataManager* data = StartServices();
    Step();
    DictionaryMaster* master = StartMaster();

    EXPECT_FALSE(master->IsAddedBefore("KIRMIZI"));
    master->AddToExtraWords("KIRMIZI");
    EXPECT_TRUE(master->IsAddedBefore("KIRMIZI"));
    EXPECT_TRUE(master->IsAddedBefore("kırmızı"));
    master->AddToExtraWords("kırmızı");
    master->AddToExtraWords("IŞIK");
    EXPECT_EQ(master->GetExtraWords().wordList, (std::vector<std::string>{"kırmızı", "ışık"}));
    EXPECT_EQ(prefs->GetInt("dictionaryMasterTotalWordCount"), 2);
    EXPECT_TRUE(PrintHas("EXTRA WORDS (2) kırmızı, ışık"));
    EXPECT_TRUE(PrintHas("EXTRA WORDS CUMULATIVE COUNT: 2"));
    // Found in Turkish, the word stays found after switching to English.
    LanguageManager::ChangeLanguage(GameLanguage::English);
    EXPECT_TRUE(master->IsAddedBefore("kırmızı"));

    // Every 50 letters is one reward and the rest carries over (KÖPEK is 5 letters, IŞIK 4).
    struct Case {
        int counterBefore;
        int letters;
        bool rewardDue;
        int counterAfter;
    };
    const std::vector<Case> cases = {
        {0, 5, false, 5}, {44, 5, false, 49}, {45, 5, true, 0}, {48, 5, true, 3}, {49, 4, true, 3},
    };
    for (const Case& c : cases) {
        data->AddFoundLetterCountToDictionaryCounter(c.counterBefore - data->GetCurrentDictionaryPoints());
        ASSERT_EQ(data->GetCurrentDictionaryPoints(), c.counterBefore);
        EXPECT_EQ(data->AddFoundLetterCountToDictionaryCounter(c.letters), c.rewardDue) << c.counterBefore;
        EXPECT_EQ(data->GetCurrentDictionaryPoints(), c.counterAfter) << c.counterBefore;
    }
    data->AddFoundLetterCountToDictionaryCounter(48 - data->GetCurrentDictionaryPoints());
    data->AddFoundLetterCountToDictionaryCounter(5);
    EXPECT_FLOAT_EQ(data->GetDictionaryMasterPercent(), 0.06f);
}

TEST_F(DictionaryMasterTest, ExtraWordsSurviveARestartThroughTheSaveFile) {
    WriteAsset("Data/TDK/tdk", kWordList);
    DictionaryMaster* master = StartMaster();
    master->AddToExtraWords("KIRMIZI");
    master->AddToExtraWords("INK");

    // A pause writes the file.
    runtime->ApplicationPause(true);
    const auto paused = TARVO::Utils::SaveSystem::LoadDictionaryExtraWords();
    ASSERT_TRUE(paused.has_value());
    EXPECT_EQ(paused->wordList, (std::vector<std::string>{"kırmızı", "ınk"}));

    // So does going away; the next start reads it back.
    master->AddToExtraWords("IŞIK");
    RestartMaster(master);
    EXPECT_EQ(master->GetExtraWords().wordList, (std::vector<std::string>{"kırmızı", "ınk", "ışık"}));
    EXPECT_TRUE(master->IsAddedBefore("IŞIK"));
    master->AddToExtraWords("IŞIK");
    EXPECT_EQ(master->GetExtraWords().wordList.size(), 3u);
    EXPECT_EQ(prefs->GetInt("dictionaryMasterTotalWordCount"), 3);

    // A pause with nothing new found leaves the file alone; the next new word is written.
    const auto file = TARVO::Utils::SaveSystem::DictionaryExtraWordsFilePath();
    const auto written = std::filesystem::last_write_time(file);
    runtime->ApplicationPause(true);
    EXPECT_EQ(std::filesystem::last_write_time(file), written);
    master->AddToExtraWords("KALEM");
    runtime->ApplicationPause(true);
    EXPECT_EQ(TARVO::Utils::SaveSystem::LoadDictionaryExtraWords()->wordList.size(), 4u);
}

TEST_F(DictionaryMasterTest, ADamagedSaveFileStartsAnEmptyListThatIsWrittenAgain) {
    WriteAsset("Data/TDK/tdk", kWordList);
    DataTesting::WriteText(TARVO::Utils::SaveSystem::DictionaryExtraWordsFilePath(), "VKSV garbage");
    DictionaryMaster* master = StartMaster();
    EXPECT_TRUE(master->GetExtraWords().wordList.empty());
    EXPECT_FALSE(master->IsAddedBefore("KIRMIZI"));
    master->AddToExtraWords("KIRMIZI");
    runtime->ApplicationPause(true);
    const auto saved = TARVO::Utils::SaveSystem::LoadDictionaryExtraWords();
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->wordList, std::vector<std::string>{"kırmızı"});
}

TEST_F(DictionaryMasterTest, AMissingWordListLeavesTheDictionaryEmptyWithOneLogLine) {
    DictionaryMaster* master = StartMaster();
    Step(3);
    EXPECT_FALSE(master->IsWordListReady());
    EXPECT_EQ(master->WordListSize(), 0u);
    EXPECT_FALSE(master->DoesDictionaryContainTheWord("KIRMIZI"));
    EXPECT_EQ(LogLinesWith("DICTIONARY FILE NOT FOUND EXCEPTION: "), 1);
    EXPECT_EQ(LogLinesWith("DICTIONARY"), 1);
    // The extra words still work.
    master->AddToExtraWords("KIRMIZI");
    EXPECT_TRUE(master->IsAddedBefore("KIRMIZI"));
}

TEST_F(DictionaryMasterTest, ASecondMasterDestroysItselfAndTheFirstKeepsItsWords) {
    WriteAsset("Data/TDK/tdk", kWordList);
    DictionaryMaster* master = StartMaster();
    master->AddToExtraWords("KIRMIZI");
    auto* copy = Engine::Node::Create("DictionaryMaster", Scene())->AddComponent<DictionaryMaster>();
    (void)copy;
    Step(2);
    EXPECT_EQ(DictionaryMaster::Instance(), master);
    EXPECT_TRUE(DictionaryMaster::Instance()->IsAddedBefore("KIRMIZI"));
    EXPECT_TRUE(DictionaryMaster::Instance()->DoesDictionaryContainTheWord("KIRMIZI"));
}

}  // namespace
