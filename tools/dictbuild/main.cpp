// dictbuild: makes the game's word list from Debian's hunspell-tr and wamerican dictionaries.
//
//   dictbuild [--tr PATH] [--en PATH] --out PATH
//
// Writes one lower-case word per line ("\n"), sorted by bytes and without duplicates. Exits 0 on
// success and 2 with one line on stderr on any error.

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/enums/GameLanguage.h"
#include "core/localization/DictionaryWordFilter.h"
#include "engine/text/Utf8.h"

namespace {

using Core::Enums::GameLanguage;
using Core::Localization::DictionaryWordFilter;
using Core::Localization::DictionaryWordVerdict;

constexpr std::string_view DefaultTurkishPath = "/usr/share/hunspell/tr_TR.dic";
constexpr std::string_view DefaultEnglishPath = "/usr/share/dict/american-english";
constexpr int ExitError = 2;

struct Options {
  std::string turkishPath{DefaultTurkishPath};
  std::string englishPath{DefaultEnglishPath};
  std::string outPath;
  bool help = false;
};

struct Failure {
  std::string message;
};

void PrintUsage() {
  std::cout << "usage: dictbuild [--tr PATH] [--en PATH] --out PATH\n"
               "  --tr PATH   hunspell-tr dictionary (default " << DefaultTurkishPath << ")\n"
               "  --en PATH   wamerican word list (default " << DefaultEnglishPath << ")\n"
               "  --out PATH  the word list to write (e.g. assets/Data/TDK/tdk)\n";
}

Options ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      continue;
    }
    std::string* target = arg == "--tr"    ? &options.turkishPath
                          : arg == "--en"  ? &options.englishPath
                          : arg == "--out" ? &options.outPath
                                           : nullptr;
    if (target == nullptr) throw Failure{"unknown argument '" + std::string(arg) + "' (see --help)"};
    if (i + 1 >= argc || std::string_view(argv[i + 1]).empty()) {
      throw Failure{std::string(arg) + " needs a path"};
    }
    *target = argv[++i];
  }
  if (!options.help && options.outPath.empty()) throw Failure{"--out PATH is required (see --help)"};
  return options;
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

std::string ReadWholeFile(const std::string& path, std::string_view what) {
  const auto fail = [&](const char* reason) {
    return Failure{"cannot read the " + std::string(what) + " '" + path + "': " + reason};
  };
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) throw fail(std::strerror(errno));
  std::string content;
  std::array<char, 1 << 16> buffer;
  std::size_t got = 0;
  while ((got = std::fread(buffer.data(), 1, buffer.size(), file.get())) > 0) content.append(buffer.data(), got);
  if (std::ferror(file.get())) throw fail(std::strerror(errno));
  // The filter would drop broken lines one by one; a whole file in another encoding (an old
  // ISO-8859-9 hunspell-tr) would then silently lose every word with a Turkish letter.
  if (!Engine::Utf8::IsValid(content)) {
    throw Failure{"the " + std::string(what) + " '" + path + "' is not UTF-8 text"};
  }
  return content;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

const char* VerdictName(DictionaryWordVerdict verdict) {
  switch (verdict) {
    case DictionaryWordVerdict::Accepted: return "accepted";
    case DictionaryWordVerdict::InvalidUtf8: return "invalid UTF-8";
    case DictionaryWordVerdict::HasCapital: return "capital (proper noun, abbreviation)";
    case DictionaryWordVerdict::HasPunctuation: return "apostrophe, dot, hyphen or space";
    case DictionaryWordVerdict::HasDigit: return "digit";
    case DictionaryWordVerdict::ForeignLetter: return "letter outside the alphabet";
    case DictionaryWordVerdict::Abbreviation: return "lower-case abbreviation or Roman numeral";
    case DictionaryWordVerdict::TooShort: return "shorter than 2 letters";
  }
  return "?";
}

struct SourceWords {
  std::vector<std::string> words;  // sorted, unique
  std::size_t entries = 0;
  std::map<DictionaryWordVerdict, std::size_t> verdicts;
};

SourceWords FilterEntries(const std::vector<std::string>& entries, GameLanguage language) {
  const DictionaryWordFilter filter(language);
  SourceWords source;
  source.entries = entries.size();
  for (const std::string& entry : entries) {
    auto result = filter.Filter(entry);
    ++source.verdicts[result.verdict];
    if (result.verdict == DictionaryWordVerdict::Accepted) source.words.push_back(std::move(result.word));
  }
  std::sort(source.words.begin(), source.words.end());
  source.words.erase(std::unique(source.words.begin(), source.words.end()), source.words.end());
  return source;
}

std::vector<std::string> TurkishEntries(std::string_view text) {
  std::vector<std::string> entries;
  const auto lines = SplitLines(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // A .dic file opens with its entry count.
    const bool isCount = i == 0 && !lines[i].empty() &&
                         std::all_of(lines[i].begin(), lines[i].end(), [](char c) { return c >= '0' && c <= '9'; });
    if (isCount || lines[i].empty()) continue;
    entries.push_back(DictionaryWordFilter::HunspellStem(lines[i]));
  }
  return entries;
}

std::vector<std::string> EnglishEntries(std::string_view text) {
  std::vector<std::string> entries;
  for (const std::string_view line : SplitLines(text)) {
    if (!line.empty()) entries.emplace_back(line);
  }
  return entries;
}

void Report(std::string_view name, const std::string& path, const SourceWords& source) {
  std::cout << name << " (" << path << "): " << source.entries << " entries, " << source.words.size()
            << " distinct words\n";
  for (const auto& [verdict, count] : source.verdicts) {
    std::cout << "  " << VerdictName(verdict) << ": " << count << "\n";
  }
}

// Written beside the target and renamed over it, so a failed run never leaves half a list.
void WriteWordList(const std::string& path, const std::vector<std::string>& words) {
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) throw Failure{"cannot write '" + temporary + "': " + std::strerror(errno)};
    for (const std::string& word : words) out << word << '\n';
    out.flush();
    if (!out) {
      std::remove(temporary.c_str());
      throw Failure{"cannot write '" + temporary + "': " + std::strerror(errno)};
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    const std::string reason = std::strerror(errno);
    std::remove(temporary.c_str());
    throw Failure{"cannot replace '" + path + "': " + reason};
  }
}

int Run(int argc, char** argv) {
  const Options options = ParseOptions(argc, argv);
  if (options.help) {
    PrintUsage();
    return 0;
  }

  const std::string turkishText = ReadWholeFile(options.turkishPath, "Turkish dictionary");
  const std::string englishText = ReadWholeFile(options.englishPath, "English word list");
  const SourceWords turkish = FilterEntries(TurkishEntries(turkishText), GameLanguage::Turkish);
  const SourceWords english = FilterEntries(EnglishEntries(englishText), GameLanguage::English);
  if (turkish.words.empty()) throw Failure{"no Turkish words found in '" + options.turkishPath + "'"};
  if (english.words.empty()) throw Failure{"no English words found in '" + options.englishPath + "'"};

  std::vector<std::string> all;
  all.reserve(turkish.words.size() + english.words.size());
  std::set_union(turkish.words.begin(), turkish.words.end(), english.words.begin(), english.words.end(),
                 std::back_inserter(all));
  WriteWordList(options.outPath, all);

  std::size_t bytes = 0;
  for (const std::string& word : all) bytes += word.size() + 1;
  Report("Turkish", options.turkishPath, turkish);
  Report("English", options.englishPath, english);
  std::cout << "wrote " << all.size() << " words (" << turkish.words.size() + english.words.size() - all.size()
            << " in both lists), " << bytes << " bytes, to " << options.outPath << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const Failure& failure) {
    std::cerr << "dictbuild: " << failure.message << "\n";
  } catch (const std::exception& error) {
    std::cerr << "dictbuild: " << error.what() << "\n";
  }
  return ExitError;
}
