// dictbuild: makes the game's word list from Debian's hunspell-tr and wamerican dictionaries.
//
//   dictbuild [--tr PATH] [--tr-aff PATH] [--en PATH] [--blocklist-tr PATH] [--blocklist-en PATH] --out PATH
//
// Writes one lower-case word per line ("\n"), sorted by bytes and without duplicates, and the
// lookup index beside it (PATH.index). Exits 0 on success and 2 with one line on stderr on any error.

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/dictionary/DictionaryBlocklist.h"
#include "core/dictionary/DictionaryIndex.h"
#include "core/dictionary/DictionaryWordList.h"
#include "core/dictionary/DictionaryWordListBuilder.h"
#include "core/dictionary/HunspellAffixes.h"
#include "core/localization/DictionaryWordFilter.h"
#include "engine/text/Utf8.h"
#include "tools/common/ToolOptions.h"

namespace {

using Core::Localization::DictionaryWordVerdict;
using Core::Logic::DictionaryBlocklist;
using Core::Logic::DictionaryIndex;
using Core::Logic::DictionarySourceWords;
using Core::Logic::DictionaryWordList;
using Core::Logic::DictionaryWordListBuilder;
using Core::Logic::HunspellAffixes;

// The places where Debian's packages install the two dictionaries; used when --tr or --en is not
// given, and printed in the usage.
constexpr std::string_view DefaultTurkishPath = "/usr/share/hunspell/tr_TR.dic";
constexpr std::string_view DefaultEnglishPath = "/usr/share/dict/american-english";
// Shared by all failures, so a build script can only tell success from failure, not one error from
// another.
constexpr int ExitError = 2;

// An empty path means the option was not given. The parser refuses empty values, so the two cases
// can't be confused, and ParseOptions fills in the defaults that depend on other paths.
struct Options {
    std::string turkishPath{DefaultTurkishPath};
    std::string turkishAffixPath;  // default: the .dic path with .aff
    std::string englishPath{DefaultEnglishPath};
    std::string turkishBlocklistPath;  // default: blocklist-tr.txt beside --out
    std::string englishBlocklistPath;  // default: blocklist-en.txt beside --out
    std::string outPath;
    bool help = false;
};

// Ends the run with a message ready to print. It does not derive from std::exception, so main
// needs a separate catch for it.
struct Failure {
    std::string message;
};

// Goes to standard output because the user asked for it; errors go to stderr.
void PrintUsage() {
    std::cout
        << "usage: dictbuild [--tr PATH] [--tr-aff PATH] [--en PATH] [--blocklist-tr PATH] [--blocklist-en PATH]\n"
           "                 --out PATH\n"
           "  --tr PATH            hunspell-tr dictionary (default "
        << DefaultTurkishPath
        << ")\n"
           "  --tr-aff PATH        its affix rules (default: the dictionary path with .aff)\n"
           "  --en PATH            wamerican word list (default "
        << DefaultEnglishPath
        << ")\n"
           "  --blocklist-tr PATH  Turkish words never to list (default blocklist-tr.txt beside --out)\n"
           "  --blocklist-en PATH  English words never to list (default blocklist-en.txt beside --out)\n"
           "  --out PATH           the word list to write (e.g. assets/Data/TDK/tdk); its index goes\n"
           "                       to PATH.index\n";
}

// Reads the command line first and derives the missing paths afterwards, since those depend on the
// final --tr and --out whatever the order they were given in.
Options ParseOptions(int argc, char** argv) {
    Options options;
    try {
        // Parse returns false when help was asked for, hence the negation. No target for plain
        // arguments is set, so a stray word is an error.
        options.help = !Tools::ToolOptions()
                            .Value("--tr", &options.turkishPath)
                            .Value("--tr-aff", &options.turkishAffixPath)
                            .Value("--en", &options.englishPath)
                            .Value("--blocklist-tr", &options.turkishBlocklistPath)
                            .Value("--blocklist-en", &options.englishBlocklistPath)
                            .Value("--out", &options.outPath)
                            .Parse(argc, argv);
    } catch (const Tools::ToolOptionError& error) {
        throw Failure{error.what()};
    }
    // Has to come before the --out check, or --help alone would be answered with an error.
    if (options.help) return options;
    if (options.outPath.empty()) throw Failure{"--out PATH is required (see --help)"};
    if (options.turkishAffixPath.empty()) {
        // Follows a custom --tr as well: /data/my.dic gives /data/my.aff.
        options.turkishAffixPath = std::filesystem::path(options.turkishPath).replace_extension(".aff").string();
    }
    // For --out assets/Data/TDK/tdk the block lists are looked up in assets/Data/TDK. A bare file
    // name has an empty parent, which leads to the current directory.
    const std::filesystem::path folder = std::filesystem::path(options.outPath).parent_path();
    if (options.turkishBlocklistPath.empty()) options.turkishBlocklistPath = (folder / "blocklist-tr.txt").string();
    if (options.englishBlocklistPath.empty()) options.englishBlocklistPath = (folder / "blocklist-en.txt").string();
    return options;
}

// Lets a unique_ptr own the C file handle, so it is closed on the throwing paths too.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Returns the file's bytes unchanged, or throws a Failure that names the file's role, its path and
// the reason.
std::string ReadWholeFile(const std::string& path, std::string_view what) {
    // Builds the failure without throwing it, so each throw stays visible where it happens. The
    // errno text is passed in as an argument and so is read before the message is put together.
    const auto fail = [&](const char* reason) {
        return Failure{"cannot read the " + std::string(what) + " '" + path + "': " + reason};
    };
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) throw fail(std::strerror(errno));
    std::string content;
    std::array<char, 1 << 16> buffer;
    std::size_t got = 0;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), file.get())) > 0) content.append(buffer.data(), got);
    // fread returns 0 at the end of the file and on an error alike. Without this check a file that
    // broke off midway would pass for a complete, shorter dictionary.
    if (std::ferror(file.get())) throw fail(std::strerror(errno));
    // The filter would drop broken lines one by one; a whole file in another encoding (an old
    // ISO-8859-9 hunspell-tr) would then silently lose every word with a Turkish letter.
    if (!Engine::Utf8::IsValid(content)) {
        throw Failure{"the " + std::string(what) + " '" + path + "' is not UTF-8 text"};
    }
    return content;
}

// Labels for the report. The switch has no default, so compilers that check enum switches can
// point out a verdict added later without a label.
const char* VerdictName(DictionaryWordVerdict verdict) {
    switch (verdict) {
        case DictionaryWordVerdict::Accepted:
            return "accepted";
        case DictionaryWordVerdict::InvalidUtf8:
            return "invalid UTF-8";
        case DictionaryWordVerdict::HasCapital:
            return "capital (proper noun, abbreviation)";
        case DictionaryWordVerdict::HasPunctuation:
            return "apostrophe, dot, hyphen or space";
        case DictionaryWordVerdict::HasDigit:
            return "digit";
        case DictionaryWordVerdict::ForeignLetter:
            return "letter outside the alphabet";
        case DictionaryWordVerdict::Abbreviation:
            return "lower-case abbreviation or Roman numeral";
        case DictionaryWordVerdict::TooShort:
            return "shorter than 3 letters";
    }
    // Reached only by a value outside the cases above.
    return "?";
}

// Prints what one source brought and why entries were turned away. The counts come from the
// builder, so words dropped later in Run, while the merged list is written out, do not show here.
void Report(std::string_view name, const std::string& path, const DictionarySourceWords& source) {
    std::cout << name << " (" << path << "): " << source.entries << " entries, " << source.forms << " candidate forms, "
              << source.words.size() << " distinct words\n";
    for (const auto& [verdict, count] : source.verdicts) {
        std::cout << "  " << VerdictName(verdict) << ": " << count << "\n";
    }
    if (source.verbStems > 0) std::cout << "  bare verb stems dropped: " << source.verbStems << "\n";
    std::cout << "  blocked words refused: " << source.blocked << "\n";
}

// Written beside the target and renamed over it, so a failed run never leaves half a file.
void WriteFileAtomically(const std::string& path, std::string_view content) {
    // In the same folder as the target, because a rename can't replace a file across file systems.
    const std::string temporary = path + ".tmp";
    {
        // Binary mode keeps "\n" as one byte on every platform, and truncation clears whatever an
        // interrupted run left behind. The enclosing block closes the stream before the rename.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) throw Failure{"cannot write '" + temporary + "': " + std::strerror(errno)};
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        // Pushes the buffered bytes out now, so that an error such as a full disk shows in the
        // stream's state before the target is touched.
        out.flush();
        if (!out) {
            std::remove(temporary.c_str());
            throw Failure{"cannot write '" + temporary + "': " + std::strerror(errno)};
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        // Saved before the clean-up, since remove can overwrite errno.
        const std::string reason = std::strerror(errno);
        std::remove(temporary.c_str());
        throw Failure{"cannot replace '" + path + "': " + reason};
    }
}

// Reads and checks every input, then builds the list and its index in memory, and only then
// writes. A bad input therefore stops the run while the previous output files are still in place.
int Run(int argc, char** argv) {
    const Options options = ParseOptions(argc, argv);
    if (options.help) {
        PrintUsage();
        return 0;
    }

    const std::string turkishText = ReadWholeFile(options.turkishPath, "Turkish dictionary");
    const std::string affixText = ReadWholeFile(options.turkishAffixPath, "Turkish affix file");
    const std::string englishText = ReadWholeFile(options.englishPath, "English word list");
    const DictionaryBlocklist turkishBlocks =
        DictionaryBlocklist::Parse(ReadWholeFile(options.turkishBlocklistPath, "Turkish block list"));
    const DictionaryBlocklist englishBlocks =
        DictionaryBlocklist::Parse(ReadWholeFile(options.englishBlocklistPath, "English block list"));
    // An empty block list would let through every word it was meant to stop without any sign of
    // it, so it counts as an error.
    if (turkishBlocks.Empty() || englishBlocks.Empty()) throw Failure{"a block list has no word in it"};

    HunspellAffixes affixes;
    std::string error;
    if (!affixes.Parse(affixText, &error)) throw Failure{"'" + options.turkishAffixPath + "': " + error};

    const DictionarySourceWords turkish = DictionaryWordListBuilder::Turkish(affixes, turkishText, turkishBlocks);
    const DictionarySourceWords english = DictionaryWordListBuilder::English(englishText, englishBlocks);
    // Each language is checked by itself; otherwise a source that yielded nothing would go
    // unnoticed behind the other one's words.
    if (turkish.words.empty()) throw Failure{"no Turkish words found in '" + options.turkishPath + "'"};
    if (english.words.empty()) throw Failure{"no English words found in '" + options.englishPath + "'"};

    // A listed word is refused whichever source brings it.
    const std::vector<std::string> merged = DictionaryWordListBuilder::Merge(turkish.words, english.words);
    std::string text;
    std::size_t words = 0;
    for (const std::string& word : merged) {
        // The builders each saw only their own language's block list. A word on the English list
        // that came from the Turkish dictionary gets past its builder and is dropped here.
        if (turkishBlocks.Contains(word) || englishBlocks.Contains(word)) continue;
        text += word;
        text += '\n';
        ++words;
    }
    // Built from the finished text, the same bytes that are written below. Any change to the text
    // has to happen before this point, or list and index no longer match.
    const std::string index = DictionaryIndex::Build(text).Serialize(text);
    WriteFileAtomically(options.outPath, text);
    // The suffix comes from the word list class, so the name is not spelled out a second time
    // here.
    WriteFileAtomically(options.outPath + std::string(DictionaryWordList::IndexSuffix), index);

    Report("Turkish", options.turkishPath, turkish);
    Report("English", options.englishPath, english);
    // The overlap is what merging removed: 5 Turkish and 4 English words that merge into 7 give 2
    // in both lists. It is taken before the block lists are applied across languages, so the words
    // written can be fewer than the merged ones.
    std::cout << "wrote " << words << " words (" << turkish.words.size() + english.words.size() - merged.size()
              << " in both lists), " << text.size() << " bytes, to " << options.outPath << ", and its index ("
              << index.size() << " bytes)\n";
    return 0;
}

}  // namespace

// Turns both kinds of exception into one line on stderr; the usage and a finished run return 0
// through Run.
int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const Failure& failure) {
        std::cerr << "dictbuild: " << failure.message << "\n";
    } catch (const std::exception& error) {
        std::cerr << "dictbuild: " << error.what() << "\n";
    }
    // Reached only after one of the catches above.
    return ExitError;
}
