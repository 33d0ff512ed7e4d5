// The word list's lookup index: exact answers for any list (sorted or not, odd lines included), and
// an index file beside the list used only when it was made for exactly that text.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/dictionary/DictionaryIndex.h"
#include "core/dictionary/DictionaryWordList.h"
#include "tests/engine/storage/TempFolder.h"

namespace {

using Core::Logic::DictionaryIndex;
using Core::Logic::DictionaryWordList;
using Core::Logic::DictionaryWordListResult;

// Words that share long prefixes, as inflected Turkish forms do, plus neighbours that are not words.
std::vector<std::string> SampleWords() {
    std::vector<std::string> words;
    for (const char* stem : {"ev", "evlerimiz", "gel", "geliyor", "kedi", "kitap", "şehir", "ışık", "zebra"})
        for (const char* ending : {"", "de", "den", "ler", "lerimizde", "im", "imiz", "iyorum", "dı"})
            words.push_back(std::string(stem) + ending);
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    return words;
}

std::string Join(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) text += word + "\n";
    return text;
}

void Write(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

void ExpectExactly(const DictionaryIndex& index, const std::string& text, const std::vector<std::string>& words) {
    EXPECT_EQ(index.WordCount(), words.size());
    for (const std::string& word : words) {
        EXPECT_TRUE(index.Contains(text, word)) << word;
        for (const std::string& near : {word + "x", word.substr(0, word.size() - 1), "a" + word, word + "\r"}) {
            if (std::find(words.begin(), words.end(), near) == words.end()) {
                EXPECT_FALSE(index.Contains(text, near)) << near;
            }
        }
    }
    EXPECT_FALSE(index.Contains(text, ""));
    EXPECT_FALSE(index.Contains(text, "\xFF\xFF"));
}

TEST(DictionaryIndexTest, SortedAndUnsortedListsAnswerExactly) {
    const std::vector<std::string> sorted = SampleWords();
    ASSERT_GT(sorted.size(), 3 * DictionaryIndex::Stride);
    const std::string sortedText = Join(sorted);
    const DictionaryIndex sparse = DictionaryIndex::Build(sortedText);
    EXPECT_TRUE(sparse.IsSparse());
    ExpectExactly(sparse, sortedText, sorted);

    // A list edited by hand: words appended out of order, empty lines, no final line end.
    std::vector<std::string> shuffled = sorted;
    std::reverse(shuffled.begin(), shuffled.end());
    std::string shuffledText = "\n\n" + Join(shuffled) + "\n";
    shuffledText += "aaa";
    shuffled.push_back("aaa");
    const DictionaryIndex full = DictionaryIndex::Build(shuffledText);
    EXPECT_FALSE(full.IsSparse());
    ExpectExactly(full, shuffledText, shuffled);
}

TEST(DictionaryIndexTest, AnIndexFileIsUsedOnlyForTheTextItWasMadeFor) {
    const std::string text = Join(SampleWords());
    const std::string file = DictionaryIndex::Build(text).Serialize(text);
    std::string why;
    ASSERT_TRUE(DictionaryIndex::Parse(file, text, &why)) << why;

    std::string sameSize = text;
    std::swap(sameSize[0], sameSize[1]);  // the same bytes in another order: only the checksum tells
    std::string damaged = file;
    damaged[damaged.size() - 3] ^= 0x40;
    struct Case {
        const char* name;
        std::string file;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"empty file", "", text},
        {"cut short", file.substr(0, file.size() - 5), text},
        {"header only", file.substr(0, 56), text},
        {"not an index", std::string(file.size(), 'x'), text},
        {"one byte changed", damaged, text},
        {"a word added to the list", file, text + "zzz\n"},
        {"the list changed, size kept", file, sameSize},
    };
    for (const Case& c : cases) {
        why.clear();
        EXPECT_FALSE(DictionaryIndex::Parse(c.file, c.text, &why)) << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
    }
}

TEST(DictionaryIndexTest, LoadUsesAFittingIndexAndRebuildsAnyOther) {
    Engine::Testing::TempFolder folder;
    const std::filesystem::path root = folder.Path();
    const std::filesystem::path list = root / "Data/TDK/tdk";
    const std::filesystem::path indexFile = root / "Data/TDK/tdk.index";
    const std::string text = Join(SampleWords());
    Write(list, text);

    auto load = [&] { return DictionaryWordList::Load(root); };
    {
        const DictionaryWordListResult missing = load();
        EXPECT_EQ(missing.status, DictionaryWordListResult::Status::Loaded);
        EXPECT_EQ(missing.indexNote, "no index file");
        EXPECT_TRUE(missing.words.Contains("evlerimizde"));
    }
    Write(indexFile, DictionaryIndex::Build(text).Serialize(text));
    {
        const DictionaryWordListResult fitting = load();
        EXPECT_EQ(fitting.indexNote, "");
        EXPECT_EQ(fitting.words.Size(), SampleWords().size());
        EXPECT_TRUE(fitting.words.Contains("geliyoriyorum"));
        EXPECT_FALSE(fitting.words.Contains("geliyoriyoru"));
    }
    // The list edited after the index was made, words added at the front and the end.
    Write(list, "aaaa\n" + text + "zzzz\n");
    {
        const DictionaryWordListResult stale = load();
        EXPECT_NE(stale.indexNote, "");
        for (const char* word : {"aaaa", "zzzz", "kedi", "ışıklerimizde"})
            EXPECT_TRUE(stale.words.Contains(word)) << word;
    }
    Write(indexFile, "garbage");
    {
        const DictionaryWordListResult corrupt = load();
        EXPECT_NE(corrupt.indexNote, "");
        EXPECT_TRUE(corrupt.words.Contains("zzzz"));
    }
    // A leading byte order mark is no part of the first word.
    Write(list,
          "\xEF\xBB\xBF"
          "abc\nabd\n");
    EXPECT_TRUE(load().words.Contains("abc"));
}

}  // namespace
