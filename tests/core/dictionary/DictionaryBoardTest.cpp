// Swipes on a live board looked up in the real dictionary master: which of them become extra words.
#include <gtest/gtest.h>

#include <fstream>

#include "core/data/PersistentDataPath.h"
#include "core/dictionary/DictionaryMaster.h"
#include "engine/storage/Resources.h"
#include "game/board/GameBoardWordValidator.h"
#include "tests/engine/storage/TempFolder.h"
#include "tests/game/board/BoardFixture.h"

namespace {

using Core::Logic::DictionaryMaster;
using GameSystem::UI::Board::BoardServices;
using GameSystem::UI::Board::GameBoardWordValidator;

class DictionaryBoardTest : public BoardTesting::BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        std::filesystem::create_directories(assets.Path() / "Data/TDK");
        std::ofstream(assets.Path() / "Data/TDK/tdk", std::ios::binary) << "kar\nrak\nçay\nyaç\n";
        resources = std::make_unique<Engine::Resources>(assets.Path());
        runtime->SetResources(resources.get());
        Core::Data::PersistentDataPath::Set(dataFolder.Path());

        master = runtime->PersistentRoot()->CreateChild("DictionaryMaster")->AddComponent<DictionaryMaster>();
        Step();
        master->WaitForWordList();

        // The board asks the master, as the game scene sets it up.
        BoardServices services = BoardServices::Current();
        services.isAddedBefore = [](const std::string& word) {
            return DictionaryMaster::Instance() && DictionaryMaster::Instance()->IsAddedBefore(word);
        };
        services.doesDictionaryContainTheWord = [](const std::string& word) {
            return DictionaryMaster::Instance() && DictionaryMaster::Instance()->DoesDictionaryContainTheWord(word);
        };
        services.addToExtraWords = [](const std::string& word) {
            if (DictionaryMaster::Instance()) DictionaryMaster::Instance()->AddToExtraWords(word);
        };
        BoardServices::Install(std::move(services));
    }

    void TearDown() override {
        BoardFixture::TearDown();
        Core::Data::PersistentDataPath::Set({});
    }

    Engine::Testing::TempFolder assets;
    Engine::Testing::TempFolder dataFolder;
    std::unique_ptr<Engine::Resources> resources;
    DictionaryMaster* master = nullptr;
};

TEST_F(DictionaryBoardTest, OnlyDictionaryWordsThatAreNotLevelWordsBecomeExtraWordsAndOnlyOnce) {
    Place({"KAR", "ÇAY"}, {"Ç1 A1 Y1", "K0 A0 R0"});
    const auto rak = std::vector{At(0, 2), At(0, 1), At(0, 0)};

    GameBoardWordValidator::CheckSelectedList(rak);
    EXPECT_EQ(master->GetExtraWords().wordList, std::vector<std::string>{"rak"});
    EXPECT_EQ(holder->GetExtraWordCount(), 1);

    // Swiped again, in this level or any later one, it is a wrong attempt.
    GameBoardWordValidator::CheckSelectedList(rak);
    EXPECT_EQ(holder->GetExtraWordCount(), 1);
    EXPECT_TRUE(fake.Has("sound:WrongAttempt"));

    // A level word is solved, never kept as an extra word, though the list has it too.
    GameBoardWordValidator::CheckSelectedList({At(0, 0), At(0, 1), At(0, 2)});
    EXPECT_TRUE(board->allWords[0].isSolved);
    EXPECT_EQ(master->GetExtraWords().wordList, std::vector<std::string>{"rak"});

    // Before the third level no dictionary word counts.
    fake.currentLevelId = 1;
    GameBoardWordValidator::CheckSelectedList({At(0, 2), At(0, 1), At(0, 0)});  // YAÇ, now on row 0
    EXPECT_EQ(master->GetExtraWords().wordList, std::vector<std::string>{"rak"});
    fake.currentLevelId = 2;
    GameBoardWordValidator::CheckSelectedList({At(0, 2), At(0, 1), At(0, 0)});
    EXPECT_EQ(master->GetExtraWords().wordList, (std::vector<std::string>{"rak", "yaç"}));
}

}  // namespace
