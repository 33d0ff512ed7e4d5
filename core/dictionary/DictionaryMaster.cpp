#include "core/dictionary/DictionaryMaster.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>

#include "core/data/Constants.h"
#include "core/data/SaveSystem.h"
#include "core/localization/LanguageManager.h"
#include "engine/core/Log.h"
#include "engine/core/Printer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SingleInstance.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Resources.h"

namespace Core::Logic {

namespace {

DictionaryMaster::WordListLoader& Loader() {
    static DictionaryMaster::WordListLoader loader;
    return loader;
}

std::filesystem::path CurrentAssetRoot() {
    if (Engine::Runtime* runtime = Engine::Runtime::Current())
        if (Engine::Resources* resources = runtime->GetResources()) return resources->Root();
    return Engine::Resources::Instance().Root();
}

bool ContainsWord(const Data::DictionaryExtraWords& record, const std::string& word) {
    return std::find(record.wordList.begin(), record.wordList.end(), word) != record.wordList.end();
}

std::string JoinWords(const std::vector<std::string>& words) {
    std::string joined;
    for (const std::string& word : words) {
        if (!joined.empty()) joined += ", ";
        joined += word;
    }
    return joined;
}

}  // namespace

DictionaryMaster* DictionaryMaster::Instance() {
    return Engine::SingleInstance<DictionaryMaster>::Instance();
}

void DictionaryMaster::Awake() {
    if (!Engine::SingleInstance<DictionaryMaster>::Claim(this)) return;
    claimed = true;
    GetNode()->DontDestroyOnLoad();
}

void DictionaryMaster::Start() {
    if (!claimed) return;
    dictionaryWords = DictionaryWords();
    wordListReady = false;
    extraWords = TARVO::Utils::SaveSystem::LoadDictionaryExtraWords().value_or(Data::DictionaryExtraWords{});
    extraWordsUnsaved = false;
    StartLoadingWordList();
}

void DictionaryMaster::StartLoadingWordList() {
    // The worker gets the root by value and a loader of its own: nothing here is shared with it.
    WordListLoader loader = Loader() ? Loader() : WordListLoader(&DictionaryWordList::Load);
    pendingWordList = std::async(std::launch::async, std::move(loader), CurrentAssetRoot());
}

void DictionaryMaster::SetWordListLoader(WordListLoader loader) {
    Loader() = std::move(loader);
}

void DictionaryMaster::Update(float) {
    if (!pendingWordList.valid()) return;
    if (pendingWordList.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    InstallWordList(pendingWordList.get());
}

void DictionaryMaster::WaitForWordList() {
    if (pendingWordList.valid()) InstallWordList(pendingWordList.get());
}

void DictionaryMaster::InstallWordList(DictionaryWordListResult result) {
    using Status = DictionaryWordListResult::Status;
    switch (result.status) {
        case Status::Loaded:
            break;
        case Status::NotFound:
            Engine::Log::Warn("DICTIONARY FILE NOT FOUND EXCEPTION: " + result.error);
            break;
        case Status::Failed:
            Engine::Log::Warn("DICTIONARY EXCEPTION: " + result.error);
            break;
    }
    // One move: a lookup sees either the empty list or the whole new one.
    dictionaryWords = std::move(result.words);
    wordListReady = result.status == Status::Loaded;
    loadSeconds = result.seconds;
    if (!result.indexNote.empty() && result.status == Status::Loaded)
        Engine::Printer::Print("DICTIONARY INDEX REBUILT: " + result.indexNote);
    char timing[96];
    std::snprintf(timing, sizeof timing, "DICTIONARY LOADED: %zu words in %.1f ms", dictionaryWords.Size(),
                  result.seconds * 1000.0);
    Engine::Printer::Print(timing);
}

std::string DictionaryMaster::Normalise(const std::string& word) {
    return Localization::LanguageManager::GetCultureInfo().ToLower(word);
}

bool DictionaryMaster::DoesDictionaryContainTheWord(const std::string& word) const {
    if (dictionaryWords.Empty()) return false;
    return dictionaryWords.Contains(Normalise(word));
}

bool DictionaryMaster::IsAddedBefore(const std::string& word) const {
    return ContainsWord(extraWords, Normalise(word));
}

void DictionaryMaster::AddToExtraWords(const std::string& word) {
    const std::string normalised = Normalise(word);
    const bool added = !ContainsWord(extraWords, normalised);
    if (added) {
        extraWords.wordList.push_back(normalised);
        extraWordsUnsaved = true;
    }
    Engine::Printer::Print("EXTRA WORDS (" + std::to_string(extraWords.wordList.size()) + ") " +
                           JoinWords(extraWords.wordList));
    if (!added) return;
    Engine::IPreferences& prefs = Engine::Preferences::Instance();
    const int total = prefs.GetInt(Data::PrefKeys::DictionaryMasterTotalWordCount) + 1;
    prefs.SetInt(Data::PrefKeys::DictionaryMasterTotalWordCount, total);
    Engine::Printer::Print("EXTRA WORDS CUMULATIVE COUNT: " + std::to_string(total));
}

void DictionaryMaster::ReloadExtraWords() {
    extraWords = TARVO::Utils::SaveSystem::LoadDictionaryExtraWords().value_or(Data::DictionaryExtraWords{});
    extraWordsUnsaved = false;
}

void DictionaryMaster::SaveExtraWords() {
    // A list that is what the file already holds is not written again (a sync and a rename on
    // every pause and exit for nothing).
    if (!extraWordsUnsaved) return;
    std::string error;
    if (TARVO::Utils::SaveSystem::SaveDictionaryExtraWords(extraWords, &error))
        extraWordsUnsaved = false;
    else
        Engine::Log::Warn("Error occured during DictionaryExtraWords save: " + error);
}

void DictionaryMaster::OnApplicationPause(bool paused) {
    if (claimed && paused) SaveExtraWords();
}

void DictionaryMaster::OnDestroy() {
    if (!claimed) return;
    // A worker still reading must not outlive the object that would take its result.
    if (pendingWordList.valid()) pendingWordList.wait();
    SaveExtraWords();
}

}  // namespace Core::Logic
