/*
 * Builds the scrolling calendar of daily puzzles. The template lays a title band over a scroll
 * view, and starting the screen runs the build, which clears earlier boxes, sizes the content from
 * the day count, then creates and fills one box per day. The box's index in the list is its day
 * number, which the lookup by day relies on. The scroll position is set last, since it needs the
 * finished content height.
 */
#include "ui/daily/DailyPuzzleMapContentUi.h"

#include <algorithm>
#include <string>

#include "core/data/DataManager.h"
#include "core/localization/StringService.h"
#include "core/localization/StringSetter.h"
#include "engine/core/Printer.h"
#include "engine/scene/Node.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Text.h"
#include "ui/Palette.h"
#include "ui/UiKit.h"
#include "ui/daily/RewardOfDayBoxUi.h"

using namespace Engine;

namespace Core::Ui {

namespace {
constexpr float kTitleBand = 150.0f;
constexpr float kSideMargin = 30.0f;
}  // namespace

Node* DailyPuzzleMapContentUi::CreateTemplate(Node* parent) {
    Node* root = UiKit::MakeStretched(parent, "DailyPuzzleMapCanvas");
    auto* view = root->AddComponent<DailyPuzzleMapContentUi>();

    Text* title = UiKit::MakeLabel(root, "Title", Localization::StringService::Get(Enums::StringKeys::GUNLUK_BULMACA),
                                   76, Palette::Panel);
    Node* titleNode = title->GetNode();
    titleNode->SetAnchors({0, 1}, {1, 1});
    titleNode->pivot = {0.5f, 1.0f};
    titleNode->sizeDelta = {0, kTitleBand};
    titleNode->anchoredPosition = {0, 0};
    titleNode->AddComponent<Localization::StringSetter>(Enums::StringKeys::GUNLUK_BULMACA);

    view->scrollView = ScrollView::Create(root, "Calendar", {0, 0});
    Node* scroll = view->scrollView->GetNode();
    scroll->SetAnchors({0, 0}, {1, 1});
    // With stretched anchors these are amounts added to the parent's size: 30 less on each side
    // and 150 less in height. The 75 shift down then leaves the whole height gap at the top, for
    // the title.
    scroll->sizeDelta = {-2 * kSideMargin, -kTitleBand};
    scroll->anchoredPosition = {0, -kTitleBand * 0.5f};
    return root;
}

void DailyPuzzleMapContentUi::Start() {
    Build();
}

void DailyPuzzleMapContentUi::Build() {
    Node* content = scrollView->Content();
    // Old boxes go first, so building again does not stack a second set on the first.
    for (RewardOfDayBoxUi* box : boxes)
        if (box) box->GetNode()->Destroy();
    boxes.clear();

    auto* data = Data::DataManager::Instance();
    const int length = data ? data->GetTotalDailyPuzzleCount() : 0;
    const float width = scrollView->Viewport()->Size().x / kColumns;
    const float height = kBoxAspect * width;
    content->SetAnchors({0, 1}, {1, 1});
    content->pivot = {0.5f, 1.0f};
    // Integer division: 31 days give 31 / 3 + 1 = 11 rows, the last holding one box.
    content->sizeDelta = {0, static_cast<float>(length / kColumns + 1) * height};
    content->anchoredPosition = {0, 0};
    for (int day = 0; day < length; ++day) {
        RewardOfDayBoxUi* box = RewardOfDayBoxUi::Create(content, {width, height});
        Node* node = box->GetNode();
        node->SetAnchors({0, 1}, {0, 1});
        node->pivot = {0, 1};
        // Row by row from the top left, y falling: day 7 lands in column 1, row 2.
        node->anchoredPosition = {width * static_cast<float>(day % kColumns),
                                  -static_cast<float>(day / kColumns) * height};
        box->Initialize(day);
        boxes.push_back(box);
    }

    // The day to play next in view.
    const int next = data ? data->GetNextDailyPuzzleId() : -1;
    // Without a day to play, or without data, the view stays at the top.
    if (next < 0) return;
    const float viewHeight = scrollView->Viewport()->Size().y;
    const float room = content->sizeDelta.y - viewHeight;
    if (room <= 0) return;
    const float rowTop = static_cast<float>(next / kColumns) * height;
    // Centres the day's row, clamped at both ends. With rows of 400, a view of 1000 and content of
    // 4400, room is 3400; day 15 is row 5, so offset is 2000 - 300 = 1700 and the position 0.5.
    const float offset = std::clamp(rowTop - (viewHeight - height) * 0.5f, 0.0f, room);
    scrollView->SetVerticalNormalizedPosition(1.0f - offset / room);
}

RewardOfDayBoxUi* DailyPuzzleMapContentUi::BoxOfDay(int day) const {
    return day >= 0 && day < static_cast<int>(boxes.size()) ? boxes[static_cast<size_t>(day)] : nullptr;
}

}  // namespace Core::Ui
