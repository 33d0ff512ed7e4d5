#pragma once

#include <string_view>
#include <vector>

// The written-out parts of the music pieces: notes as "C#4", chords as "C4 E4 G4", melodies as
// "A4/1.5 -/0.5 C5/1 | ..." (pitch or '-' for a rest, a slash, the length in beats; '|' bar lines
// are only for the reader).
namespace Core::Audio::Notation {

struct MelodyNote {
    int midi;  // -1: rest
    double beat;
    double beats;
};

// The MIDI number of a note name, -1 when it is not one.
int ParseNote(std::string_view text);
// The words of text, split at spaces and line ends.
std::vector<std::string_view> Tokens(std::string_view text);
// The notes of a chord, leaving out words that are not notes.
std::vector<int> ParseChord(std::string_view text);
// The notes of a melody with the beat each starts on.
std::vector<MelodyNote> ParseMelody(std::string_view text);

}  // namespace Core::Audio::Notation
