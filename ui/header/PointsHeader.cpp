/*
 * Shows the player's points and counts gains up over time. Awake claims the single instance and
 * registers a points listener, and Start writes the stored total. Each gain reported to the
 * listener moves counterValue to the new total at once, and Update then brings the text after it
 * frame by frame.
 */
#include "ui/header/PointsHeader.h"

#include <algorithm>
#include <string>

#include "core/abtesting/RemoteConfigHandler.h"
#include "core/data/DataManager.h"
#include "core/data/GameContext.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/SingleInstance.h"
#include "engine/scene/Text.h"
#include "ui/Palette.h"
#include "ui/UiKit.h"

using namespace Engine;

namespace Core::Ui {

PointsHeader* PointsHeader::Instance() {
    return SingleInstance<PointsHeader>::Instance();
}

PointsHeader* PointsHeader::Create(Node* parent) {
    Node* root = Node::Create("PointsCounter", parent);
    root->Stretch();
    Image* pillImage = UiKit::MakeHeaderPill(root);
    Node* pill = pillImage->GetNode();
    Node* star = UiKit::MakeNode(root, "Star", {0, 0}, {104, 104});
    star->SetAnchors({0, 0.5f}, {0, 0.5f});
    star->anchoredPosition = {40, 2};
    star->AddComponent<Image>("Sprites/Ui/Star")->preserveAspect = true;
    Text* text = UiKit::MakeLabel(pill, "CounterText", "0", 52, Color::White());
    text->GetNode()->sizeDelta = {-90, -10};
    text->GetNode()->anchoredPosition = {30, 0};

    auto* view = root->AddComponent<PointsHeader>();
    view->counterText = text;
    return view;
}

void PointsHeader::Awake() {
    if (!SingleInstance<PointsHeader>::Claim(this)) return;
    claimed = true;
    // Player::IncreasePoints tells us what it added; the count-up starts from here.
    Data::GameContext::SetPointsListener([](int added) {
        // Looks the header up at each call instead of capturing this, so the listener holds no
        // pointer to a particular component.
        if (auto* header = PointsHeader::Instance()) header->IncrementCounterText(added);
    });
    // With no point system the whole counter node starts hidden.
    if (Data::RemoteConfigHandler::GetPointSystemType() == Enums::PointSystemType::None) GetNode()->SetActive(false);
}

void PointsHeader::Start() {
    if (!claimed) return;
    auto* data = Data::DataManager::Instance();
    SetCounterText(data ? data->GetPlayer().GetPoints() : 0);
}

void PointsHeader::SetCounterText(int points) {
    // Cancels a running count; otherwise the next Update would write over the value set here.
    counting = false;
    counterValue = points;
    if (counterText) counterText->text = std::to_string(points);
}

void PointsHeader::IncrementCounterText(int points) {
    // Starts from the last total, not from the number on screen. If a count from 10 to 15 shows 12
    // when 3 more arrive, the new count runs from 15 to 18.
    int from = counterValue;
    counterValue += points;
    StartCount(from, counterValue);
}

void PointsHeader::StartCount(int from, int to) {
    currentValue = from;
    targetValue = to;
    timer = 0.0f;
    counting = true;
}

void PointsHeader::Update(float dt) {
    if (!counting) return;
    timer += dt;
    // The last step writes the target itself, so rounding cannot leave the text short of it.
    if (timer >= counterIncrementDuration) {
        counting = false;
        if (counterText) counterText->text = std::to_string(targetValue);
        return;
    }
    // Linear in time: from 100 to 140, after 0.125 of 0.5 seconds, it gives 100 + 0.25 * 40 = 110.
    // The difference is taken in double, and the result is capped at the target.
    double shown =
        currentValue + (timer / counterIncrementDuration) * (static_cast<double>(targetValue) - currentValue);
    int value = std::min(static_cast<int>(shown), targetValue);
    if (counterText) counterText->text = std::to_string(value);
}

}  // namespace Core::Ui
