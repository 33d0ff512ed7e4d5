#pragma once

#include <filesystem>
#include <functional>
#include <future>
#include <string>

#include "core/data/DictionaryExtraWords.h"
#include "core/dictionary/DictionaryWordList.h"
#include "engine/scene/Component.h"

namespace Core::Logic {

// The extra-word dictionary: the word list that tells real words from random swipes, and the
// extra words the player has found so far (kept for good, in either language).
//
// The list is a large resource, so it is read on a worker when the service starts (in place, with
// its index, see DictionaryWordList) and installed in one step by Update on the main thread; until
// then every lookup answers false. The extra words
// are read from their save file at start and written back on pause and on destroy.
class DictionaryMaster : public Engine::Component {
public:
    static DictionaryMaster* Instance();

    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    // The word, lower-cased with the current language's rules, is in the word list.
    bool DoesDictionaryContainTheWord(const std::string& word) const;
    // The word, lower-cased, was found as an extra word before.
    bool IsAddedBefore(const std::string& word) const;
    // Remembers the lower-cased word as found; a new word also raises the device's total count.
    void AddToExtraWords(const std::string& word);

    // The casing step every lookup applies: lower case under LanguageManager's culture, nothing else.
    static std::string Normalise(const std::string& word);

    bool IsWordListReady() const { return wordListReady; }
    // True while the worker still reads the word list.
    bool IsLoadingWordList() const { return pendingWordList.valid(); }
    std::size_t WordListSize() const { return dictionaryWords.Size(); }
    // Seconds the worker spent reading and splitting the list (0 until it is installed).
    double WordListLoadSeconds() const { return loadSeconds; }
    const Data::DictionaryExtraWords& GetExtraWords() const { return extraWords; }

    // Blocks until the worker has finished and installs its list (tools and tests that need the
    // list at once; the game itself just lets Update pick it up).
    void WaitForWordList();
    void SaveExtraWords();
    // Reads the extra words from their file again (after an import wrote new ones).
    void ReloadExtraWords();

    // What the worker runs with the asset root; empty goes back to DictionaryWordList::Load.
    // Tests hold the worker back with this to see the main thread before and after the install.
    using WordListLoader = std::function<DictionaryWordListResult(const std::filesystem::path& assetRoot)>;
    static void SetWordListLoader(WordListLoader loader);

private:
    void StartLoadingWordList();
    void InstallWordList(DictionaryWordListResult result);

    bool claimed = false;
    bool wordListReady = false;
    double loadSeconds = 0;
    DictionaryWords dictionaryWords;
    Data::DictionaryExtraWords extraWords;
    bool extraWordsUnsaved = false;  // words found since the file was last read or written
    std::future<DictionaryWordListResult> pendingWordList;
};

}  // namespace Core::Logic
