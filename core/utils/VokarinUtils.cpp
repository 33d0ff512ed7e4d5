/*
 * Turns reward amounts into a compact list, splits comma-separated words, places a message bubble
 * above letter boxes and sets a node's drawing order. The functions do not depend on each other
 * and keep no state.
 */
#include "core/utils/VokarinUtils.h"

#include <algorithm>
#include <sstream>

#include "engine/core/Log.h"

namespace Core::Utils {

RewardList VokarinUtils::RewardsConverter(int coins, int hints, int shuffles, int reveals, int themeId, int tickets) {
    RewardList rewards;
    const RewardPair all[] = {
        {Enums::RewardType::Coin, coins},       {Enums::RewardType::Hint, hints},
        {Enums::RewardType::Shuffle, shuffles}, {Enums::RewardType::Reveal, reveals},
        {Enums::RewardType::Theme, themeId},    {Enums::RewardType::Ticket, tickets},
    };
    // Coins 100, hints 2 and -1 for the rest give two pairs, coin 100 and then hint 2. If no
    // amount is above 0, the list is empty.
    for (const RewardPair& reward : all)
        if (reward.second > 0) rewards.push_back(reward);
    return rewards;
}

std::vector<std::string> VokarinUtils::SplitWords(const std::string& commaList) {
    std::vector<std::string> words;
    std::stringstream stream(commaList);
    std::string word;
    // Spaces around a word are kept as part of it; only the commas are removed.
    while (std::getline(stream, word, ','))
        if (!word.empty()) words.push_back(word);
    return words;
}

Engine::Vec2 VokarinUtils::GetBubblePosition(std::span<const Engine::Vec2> positions, float firstBoxHeight,
                                             float localScaleY) {
    // This overload can also be called directly, and front() below needs at least one position.
    if (positions.empty()) throw std::invalid_argument("letterBoxes is empty");
    float minX = positions.front().x;
    float maxX = positions.front().x;
    float maxY = positions.front().y;
    for (const Engine::Vec2& p : positions) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    // Boxes at x 10 and 50, the highest at y 100, with a first height of 80 and a scale of 0.5,
    // give x 30 and y 100 + (40 + 20) * 0.5 = 130.
    return {(minX + maxX) * 0.5f, maxY + (firstBoxHeight * 0.5f + 20.0f) * localScaleY};
}

void VokarinUtils::SetCanvasSortOrder(Engine::Node* node, int sortingOrder, std::string_view sortingLayer) {
    if (!node) return;
    Engine::DrawLayer layer = node->SortingLayer();
    if (!sortingLayer.empty()) {
        const int named = Engine::DrawLayerFromName(sortingLayer);
        if (named >= 0)
            layer = static_cast<Engine::DrawLayer>(named);
        else
            Engine::Log::Warn("no drawing layer named \"" + std::string(sortingLayer) + "\"; keeping " +
                              Engine::DrawLayerName(layer));
    }
    // An unknown layer name does not stop the call: the order still takes effect, on the layer the
    // node already had.
    node->SetSortingOverride(layer, sortingOrder);
}

}  // namespace Core::Utils
