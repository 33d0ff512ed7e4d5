#pragma once

#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/enums/RewardType.h"
#include "engine/core/Math.h"
#include "engine/scene/Node.h"

namespace Core::Utils {

// A reward: what it pays out and how much (for a theme, the theme id).
using RewardPair = std::pair<Enums::RewardType, int>;
using RewardList = std::vector<RewardPair>;

// Text and layout helpers shared by several screens.
class VokarinUtils {
public:
    // One pair for every amount above 0, in the order coin, hint, shuffle, reveal, theme, ticket.
    // Callers pass -1 for what they do not grant.
    static RewardList RewardsConverter(int coins, int hints, int shuffles, int reveals, int themeId, int tickets);

    // The words of a comma-separated list as the save keeps them, empty entries dropped.
    static std::vector<std::string> SplitWords(const std::string& commaList);

    // The boxes' letters in the given order. boxes: any range of boxes or of pointers to boxes.
    template <class Boxes>
    static std::string GetWord(const Boxes& boxes) {
        std::string word;
        for (const auto& box : boxes) word += Deref(box).letterData.letter;
        return word;
    }

    // The boxes' world positions, in order.
    template <class Boxes>
    static std::vector<Engine::Vec2> GetLetterPositionList(const Boxes& boxes) {
        std::vector<Engine::Vec2> positions;
        for (const auto& box : boxes) positions.push_back(Deref(box).GetNode()->WorldPosition());
        return positions;
    }

    // Where a message bubble goes above a run of boxes: x halfway between the leftmost and the
    // rightmost box, y above the highest one by (half the first box's height + 20) x localScaleY.
    // std::invalid_argument for no boxes.
    template <class Boxes>
    static Engine::Vec2 GetBubblePosition(const Boxes& boxes, float localScaleY) {
        const std::vector<Engine::Vec2> positions = GetLetterPositionList(boxes);
        if (positions.empty()) throw std::invalid_argument("letterBoxes is empty");
        const float firstHeight = Deref(*std::begin(boxes)).GetNode()->Size().y;
        return GetBubblePosition(positions, firstHeight, localScaleY);
    }
    static Engine::Vec2 GetBubblePosition(std::span<const Engine::Vec2> positions, float firstBoxHeight,
                                          float localScaleY);

    // Makes node draw at its own order: turns its sorting override on with sortingOrder, on the layer
    // named sortingLayer when one is given (keeping its current layer otherwise).
    static void SetCanvasSortOrder(Engine::Node* node, int sortingOrder, std::string_view sortingLayer = {});

private:
    template <class T>
    static const auto& Deref(const T& box) {
        if constexpr (std::is_pointer_v<T>) {
            return *box;
        } else if constexpr (requires { box.get(); }) {
            return *box.get();
        } else {
            return box;
        }
    }
};

}  // namespace Core::Utils
