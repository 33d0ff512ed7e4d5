#include "core/dictionary/DictionaryWordList.h"

#include <chrono>
#include <exception>

#include "engine/storage/Resources.h"

namespace Core::Logic {

DictionaryWordSet DictionaryWordList::Parse(std::string_view text) {
    DictionaryWordSet words;
    // About nine bytes a line in the shipped list; reserving avoids rehashing half a million times.
    words.reserve(text.size() / 8 + 1);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) words.emplace(text.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

DictionaryWordListResult DictionaryWordList::Load(const std::filesystem::path& assetRoot) {
    const auto begin = std::chrono::steady_clock::now();
    DictionaryWordListResult result;
    try {
        Engine::Resources resources(assetRoot);
        if (!resources.FindFile(ResourcePath, {".txt", ".bytes"})) {
            result.status = DictionaryWordListResult::Status::NotFound;
            result.error = "Could not find file '" + std::string(ResourcePath) + "' under " + assetRoot.string();
        } else {
            std::string error;
            if (auto text = resources.LoadText(ResourcePath, &error)) {
                result.words = Parse(*text);
            } else {
                result.status = DictionaryWordListResult::Status::Failed;
                result.error = error.empty() ? "could not read " + std::string(ResourcePath) : error;
            }
        }
    } catch (const std::exception& e) {
        result.status = DictionaryWordListResult::Status::Failed;
        result.words.clear();
        result.error = e.what();
    }
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    return result;
}

}  // namespace Core::Logic
