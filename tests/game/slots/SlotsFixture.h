/*
 * Gives slot tests a scene with an event hub, a slot container and a board that supplies letter
 * pictures. The installed services are lambdas that read the fixture's own fields, so a change to
 * combo, brain or theme shows at the next query. A test typically sets those fields first, builds
 * a level by passing MakeWords to the container's Initialize, and then sends MakeLetterImages to a
 * word by its id. SetUp and TearDown wrap the runtime's own, so the runtime exists before the
 * slots and outlasts the services.
 */
#pragma once

#include <string>
#include <vector>

#include "core/logic/GameEventPublisher.h"
#include "core/models/Word.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "game/letterbox/LetterBoxTheme.h"
#include "game/slots/SlotContainerManager.h"
#include "game/slots/SlotServices.h"
#include "game/slots/WordSlotUI.h"
#include "tests/support/RuntimeFixture.h"

namespace SlotsTestSupport {

// Words in level order; ids are their positions.
inline std::vector<Core::Models::Word> MakeWords(const std::vector<std::string>& texts) {
    std::vector<Core::Models::Word> words;
    for (size_t i = 0; i < texts.size(); ++i) {
        Core::Models::Word w;
        // The id comes from the position and not from the text, so a list that repeats one word
        // still gets distinct ids.
        w.id = static_cast<int>(i);
        w.word = texts[i];
        words.push_back(w);
    }
    return words;
}

// A fresh engine with the event hub, a slot area the size of the game screen's and slot services
// whose variant, brain flag and theme each test sets.
class SlotsFixture : public TestSupport::RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        hub = Engine::Node::Create("Hub", Scene())->AddComponent<Core::Logic::GameEventPublisher>();
        // Hub and services are in place before the container is added, so code that asks for them
        // from then on finds them.
        InstallServices();
        slotArea = Engine::Node::Create("SlotArea", Scene());
        slotArea->anchoredPosition = {0, 500};
        slotArea->sizeDelta = {1000, 420};
        container = slotArea->AddComponent<GameSystem::Slot::UI::SlotContainerManager>();
        board = Engine::Node::Create("Board", Scene());
        board->anchoredPosition = {0, -330};
        board->sizeDelta = {1000, 900};
    }
    void TearDown() override {
        // The installed lambdas capture this fixture. Left in place they would point to a
        // destroyed object when the next test runs.
        GameSystem::Slot::UI::SlotServices::Reset();
        RuntimeFixture::TearDown();
    }

    void InstallServices() {
        GameSystem::Slot::UI::SlotServices s;
        s.getPointSystemType = [this] {
            return combo ? Core::Enums::PointSystemType::Combo : Core::Enums::PointSystemType::None;
        };
        s.isBrainSystemAvailable = [this] { return brain; };
        s.currentLetterBoxTheme = [this] { return theme; };
        GameSystem::Slot::UI::SlotServices::Install(std::move(s));
    }

    // Letter pictures as the board hands them over: one per letter, standing in a row on the board.
    std::vector<Engine::Node*> MakeLetterImages(int count, float cellSize = 120.0f) {
        std::vector<Engine::Node*> images;
        for (int i = 0; i < count; ++i) {
            Engine::Node* n = board->CreateChild("Letter" + std::to_string(i));
            n->sizeDelta = {cellSize, cellSize};
            // For five letters of 120 the centres run from -300 to 180 in steps of 120.
            n->anchoredPosition = {(static_cast<float>(i) - count * 0.5f) * cellSize, -200.0f};
            n->AddComponent<Engine::Image>("Sprites/LetterBox/Letters/a");
            images.push_back(n);
        }
        return images;
    }

    // Takes the word's id, not its place in the length-sorted slot list. GetWordSlot throws for an
    // unknown id.
    GameSystem::Slot::UI::WordSlotUI* Slot(int wordId) { return container->GetWordSlot(wordId); }

    bool combo = false;
    bool brain = false;
    GameSystem::UI::LetterBox::LetterBoxTheme theme;
    Core::Logic::GameEventPublisher* hub = nullptr;
    Engine::Node* slotArea = nullptr;
    Engine::Node* board = nullptr;
    GameSystem::Slot::UI::SlotContainerManager* container = nullptr;
};

}  // namespace SlotsTestSupport
