#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/localization/CultureInfo.h"
#include "core/models/LevelData.h"
#include "game/levelcheck/LevelChecker.h"
#include "game/levelcheck/LevelRecordRules.h"

namespace GameSystem::LevelCheck {

// Topics and words seen so far in a file, for the rules that span levels: a topic comes back only
// far enough apart and with new words, a word only as often and as far apart as the file allows.
class RepeatTracker {
public:
    RepeatTracker(const LevelFileRules& rulesIn, const Core::Localization::CultureInfo& cultureIn)
        : rules(rulesIn), culture(cultureIn) {}

    void CheckTopic(int level, const std::string& topic, const std::vector<LevelWord>& words,
                    const std::vector<Core::Models::Level>& levels, const IssueSink& report);
    void CheckWords(int level, const std::string& topic, const std::vector<LevelWord>& words, const IssueSink& report);

    int DistinctTopics() const { return static_cast<int>(topicLevels.size()); }
    int DistinctWords() const { return static_cast<int>(wordLevels.size()); }
    int SmallestTopicDistance() const { return smallestDistance; }

private:
    void NoteDistance(int distance) {
        if (smallestDistance < 0 || distance < smallestDistance) smallestDistance = distance;
    }

    const LevelFileRules& rules;
    const Core::Localization::CultureInfo& culture;
    int smallestDistance = -1;
    std::map<std::string, std::vector<int>> topicLevels;  // lower-case topic -> its levels, in order
    std::map<std::string, std::vector<int>> wordLevels;   // upper-case word -> its levels, in order
};

}  // namespace GameSystem::LevelCheck
