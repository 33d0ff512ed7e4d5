#include "core/audio/SoundSynthNotation.h"

#include <array>
#include <charconv>

namespace Core::Audio::Notation {

int ParseNote(std::string_view text) {
    static constexpr std::array<int, 7> kPitchClass{9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (text.empty() || text[0] < 'A' || text[0] > 'G') return -1;
    int pitch = kPitchClass[static_cast<size_t>(text[0] - 'A')];
    size_t pos = 1;
    if (pos < text.size() && text[pos] == '#') {
        ++pitch;
        ++pos;
    } else if (pos < text.size() && text[pos] == 'b') {
        --pitch;
        ++pos;
    }
    int octave = 0;
    if (std::from_chars(text.data() + pos, text.data() + text.size(), octave).ec != std::errc()) return -1;
    return 12 * (octave + 1) + pitch;
}

std::vector<std::string_view> Tokens(std::string_view text) {
    std::vector<std::string_view> tokens;
    size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\n')) ++pos;
        size_t end = pos;
        while (end < text.size() && text[end] != ' ' && text[end] != '\n') ++end;
        if (end > pos) tokens.push_back(text.substr(pos, end - pos));
        pos = end;
    }
    return tokens;
}

std::vector<int> ParseChord(std::string_view text) {
    std::vector<int> notes;
    for (std::string_view token : Tokens(text))
        if (int midi = ParseNote(token); midi >= 0) notes.push_back(midi);
    return notes;
}

std::vector<MelodyNote> ParseMelody(std::string_view text) {
    std::vector<MelodyNote> notes;
    double beat = 0.0;
    for (std::string_view token : Tokens(text)) {
        if (token == "|") continue;
        const size_t slash = token.find('/');
        if (slash == std::string_view::npos) continue;
        double beats = 0.0;
        const std::string_view length = token.substr(slash + 1);
        std::from_chars(length.data(), length.data() + length.size(), beats);
        const std::string_view pitch = token.substr(0, slash);
        notes.push_back({pitch == "-" ? -1 : ParseNote(pitch), beat, beats});
        beat += beats;
    }
    return notes;
}

}  // namespace Core::Audio::Notation
