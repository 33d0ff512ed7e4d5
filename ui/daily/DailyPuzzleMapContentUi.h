#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace Engine {
class Node;
class ScrollView;
}  // namespace Engine

namespace Core::Ui {

class RewardOfDayBoxUi;

// The daily-puzzle calendar: every day of the sequence as a box, three to a row, scrolled to the
// day to play next. Rebuilt each time the screen opens.
class DailyPuzzleMapContentUi : public Engine::Component {
public:
    static constexpr int kColumns = 3;
    static constexpr float kBoxAspect = 1.5f;

    // The "DailyPuzzleMapCanvas" screen template.
    static Engine::Node* CreateTemplate(Engine::Node* parent);

    Engine::ScrollView* scrollView = nullptr;
    std::vector<RewardOfDayBoxUi*> boxes;

    void Start() override;
    void Build();
    // The box of a day, or null.
    RewardOfDayBoxUi* BoxOfDay(int day) const;
};

}  // namespace Core::Ui
