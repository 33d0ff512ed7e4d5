#include "core/dictionary/DictionaryWordList.h"

#include <chrono>
#include <exception>
#include <utility>

#include "engine/storage/Resources.h"

namespace Core::Logic {

namespace {

std::size_t ByteOrderMarkLength(std::string_view text) {
    return text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
}

}  // namespace

DictionaryWords DictionaryWords::FromText(std::string text) {
    DictionaryWords words;
    words.owned = std::move(text);
    words.skip = ByteOrderMarkLength(words.owned);
    words.index = DictionaryIndex::Build(words.Text());
    return words;
}

DictionaryWords::DictionaryWords(Engine::MappedFile mappedFile, std::size_t skipBytes, DictionaryIndex wordIndex)
    : mapped(true), file(std::move(mappedFile)), skip(skipBytes), index(std::move(wordIndex)) {}

DictionaryWordListResult DictionaryWordList::Load(const std::filesystem::path& assetRoot) {
    const auto begin = std::chrono::steady_clock::now();
    DictionaryWordListResult result;
    try {
        Engine::Resources resources(assetRoot);
        const auto path = resources.FindFile(ResourcePath, {".txt", ".bytes"});
        std::string error;
        std::optional<Engine::MappedFile> file;
        if (!path) {
            result.status = DictionaryWordListResult::Status::NotFound;
            result.error = "Could not find file '" + std::string(ResourcePath) + "' under " + assetRoot.string();
        } else if (!(file = Engine::MappedFile::Open(*path, &error))) {
            result.status = DictionaryWordListResult::Status::Failed;
            result.error = error;
        } else {
            const std::size_t skip = ByteOrderMarkLength(file->View());
            const std::string_view text = file->View().substr(skip);
            std::filesystem::path indexPath = *path;
            indexPath += std::string(IndexSuffix);
            std::optional<DictionaryIndex> index;
            if (auto indexFile = Engine::MappedFile::Open(indexPath)) {
                index = DictionaryIndex::Parse(indexFile->View(), text, &result.indexNote);
            } else {
                result.indexNote = "no index file";
            }
            if (!index) index = DictionaryIndex::Build(text);
            // The checksum (or the build) read every page; lookups bring back only those they need.
            file->ReleaseResidentPages();
            result.words = DictionaryWords(std::move(*file), skip, std::move(*index));
        }
    } catch (const std::exception& e) {
        result.status = DictionaryWordListResult::Status::Failed;
        result.words = DictionaryWords();
        result.error = e.what();
    }
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    return result;
}

}  // namespace Core::Logic
