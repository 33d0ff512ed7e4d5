#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/enums/FooterButtonUiType.h"
#include "core/enums/PowerUpType.h"
#include "core/enums/RewardSource.h"
#include "core/models/Level.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/time/Routine.h"
#include "ui/footer/FooterLayout.h"
#include "ui/footer/PowerUpPurchase.h"

namespace Engine {
class Button;
class Image;
class Node;
class Text;
}  // namespace Engine

namespace GameSystem::UI::Footer {

class FooterButtonShaker;
class FooterButtonUiHandler;
class FooterItemHighlighter;

// The power-up footer under the board: the dictionary button with its extra-word fill, the
// free-coins button and the hint, shuffle and reveal power-ups with their count or price badges.
// It decides what a tap costs, unlocks buttons level by level with a first-time bubble and a free
// first use, nudges an idle player towards a power-up, and catches an extra word's letters in the
// dictionary button.
//
// Layout: five buttons anchored at (x, 0.45) of the footer area (full width, 200 units high), x by
// the footer variant; a background bar behind them that runs on under the screen's bottom edge.
// Build it with Create(footerArea). One footer at a time.
class GameFooterUI : public Engine::Component {
public:
    static constexpr float InstructionDelay = 1.5f;
    static constexpr float LetterFlyDuration = 0.5f;
    static constexpr float LetterLifetime = 0.55f;
    static constexpr float DictionaryPopDuration = 0.5f;
    static constexpr float PopLeadTime = 0.03f;  // the pop starts this much before a letter lands
    static constexpr float PopStepDuration = 0.18f;
    static constexpr float PopScale = 1.1f;
    static constexpr float CircularButtonSize = 150.0f;
    static constexpr float RectangularButtonWidth = 176.0f;
    static constexpr float RectangularRewardedWidth = 250.0f;
    static constexpr float ButtonHeight = 150.0f;

    static GameFooterUI* Instance();
    // The whole footer under footerArea, with this component on footerArea. A second call while a
    // footer lives returns the living one.
    static GameFooterUI* Create(Engine::Node* footerArea);

    // Where this footer's variant comes from; empty: the remote configuration. Tests and previews
    // set it to look at a variant the configuration does not hand out.
    void SetVariantSource(std::function<Core::Enums::FooterButtonUiType()> source) {
        variantSource = std::move(source);
    }

    // ---- the buttons (node names "DictionaryButton", "RewardedVideoButton", "HintButton",
    // "ShuffleButton", "RevealButton"; each has a "Highlight" child) ----
    Engine::Node* dictionaryButton = nullptr;
    Engine::Node* rewardedVideoButton = nullptr;
    Engine::Node* hintButton = nullptr;
    Engine::Node* shuffleButton = nullptr;
    Engine::Node* revealButton = nullptr;
    FooterButtonUiHandler* hintUiHandler = nullptr;
    FooterButtonUiHandler* shuffleUiHandler = nullptr;
    FooterButtonUiHandler* revealUiHandler = nullptr;

    Engine::Image* dictionaryFillImage = nullptr;
    Engine::Image* rewardedGoldImage = nullptr;
    Engine::Image* rewardedFilmImage = nullptr;
    Engine::Image* rewardedCoinImage = nullptr;
    Engine::Node* circularAdLabel = nullptr;
    Engine::Node* rectangularAdLabel = nullptr;
    Engine::Text* rewardedText = nullptr;  // "free coins", on the wide rectangular button only
    Engine::Node* background = nullptr;
    std::string revealParticleEffect;  // template the reveal effects are made from

    bool isRewardedVideoLoaded = false;
    bool isRewardedVideoFinished = false;
    bool isHintInstructionOpen = false;
    bool isShuffleInstructionOpen = false;
    bool isRevealInstructionOpen = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // ---- events ----
    void InitializePowerUps(const Core::Models::Level& level);
    void SetButtonsUi();
    void LevelFinished(const Core::Models::Level& level);
    void CleanUp();
    void RewardedVideoLoaded();
    void RewardedVideoFinished(Core::Enums::RewardSource rewardSource);

    // ---- the buttons' handlers ----
    void DictionaryButtonTapped();
    void RewardedButtonTapped();
    void HintButtonTapped();
    void ShuffleButtonTapped();
    void RevealButtonTapped();

    // ---- for the board and the validator ----
    void ShakeAnyPowerUpToRemind();
    void GreetSelectedTextList(std::vector<Engine::Node*> copies);
    // A fresh reveal effect under the footer, not yet placed; null without a template.
    Engine::Node* GetRevealParticleClone();

    // ---- pieces, public for the tutorials and tests ----
    void InitializeReminderDialog(Core::Enums::PowerUpType type);
    void StartPopAnimationForDictionaryButton(float duration);
    void FillDictionaryMaster(int letterCount);
    void OrganizeButtonPositions(const FooterLayout::Arrangement& arrangement);
    void OrganizeButtonImages(const FooterLayout::Arrangement& arrangement);
    void ToastOrInitializeRewardedReminderDialog();

    Engine::Node* ButtonOf(Core::Enums::PowerUpType type) const;
    Engine::Button* ButtonComponentOf(Core::Enums::PowerUpType type) const;
    Engine::Image* BorderOf(Core::Enums::PowerUpType type) const;
    FooterItemHighlighter* HighlighterOf(Core::Enums::PowerUpType type) const;
    FooterButtonShaker* ShakerOf(Core::Enums::PowerUpType type) const;
    FooterButtonUiHandler* UiHandlerOf(Core::Enums::PowerUpType type) const;
    bool IsShown(Core::Enums::PowerUpType type) const;
    Core::Enums::FooterButtonUiType CurrentVariant() const;
    bool IsCircularLook() const { return circularLook; }

private:
    struct ButtonParts {
        Engine::Node* node = nullptr;
        Engine::Button* button = nullptr;
        Engine::Image* border = nullptr;
        Engine::Image* highlight = nullptr;
        Engine::Image* icon = nullptr;
        FooterItemHighlighter* highlighter = nullptr;
        FooterButtonShaker* shaker = nullptr;
    };

    void Build();
    ButtonParts& BuildButton(const std::string& name, Core::Enums::PowerUpType type);
    FooterButtonUiHandler* BuildBadge(ButtonParts& parts);
    void BuildDictionaryButton();
    void BuildRewardedButton();
    void BuildPowerUpButton(const std::string& name, Core::Enums::PowerUpType type, const char* icon);
    void SetHintButtonUi();
    void SetShuffleButtonUi();
    void SetRevealButtonUi();
    void HideAllButtons();
    void Subscribe();
    void SubscribeToAds();
    void Unsubscribe();
    bool IsBoardBusy() const;
    void RaiseTapped(Core::Enums::PowerUpType type);
    // The one tap path of hint, shuffle and reveal: the purchase rule, then the use's feedback.
    void TapPowerUp(Core::Enums::PowerUpType type, const std::function<bool()>& use);
    bool& InstructionFlagOf(Core::Enums::PowerUpType type);
    PowerUpWallet WalletFor(Core::Enums::PowerUpType type);
    void FinishInstruction(Core::Enums::PowerUpType type);
    Engine::Vec2 RevealButtonWorldPosition() const;

    Engine::Routine OpenInstructionLater(Core::Enums::PowerUpType type);
    Engine::Routine HandleRewardedVideoFinished();
    Engine::Routine ClearRewardedVideoLoaded();
    Engine::Routine PopDictionaryButton(float duration);

    std::array<ButtonParts, FooterLayout::kButtonCount> buttons{};
    std::function<Core::Enums::FooterButtonUiType()> variantSource;
    Engine::RoutineHandle instructionRoutine;
    Engine::RoutineHandle rewardedRoutine;
    Engine::RoutineHandle loadedRoutine;
    Engine::Vec2 dictionaryBaseScale{1.0f, 1.0f};
    int runningPops = 0;
    bool subscribed = false;
    bool adsSubscribed = false;
    bool circularLook = true;
};

}  // namespace GameSystem::UI::Footer
