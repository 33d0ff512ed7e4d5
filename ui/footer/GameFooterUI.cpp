/*
 * Runs the footer during a level: shows the unlocked buttons, keeps their badges current, handles
 * taps and pays out dictionary and rewarded-video coins. Level and player-data events arrive
 * through GameEventPublisher, video events through AdsManager. A level start sets visibility
 * first, and the badge setters and the reminder then go by it. Hint, shuffle and reveal taps share
 * TapPowerUp, which leaves the choice between lesson, free and coin use to PowerUpPurchase.
 * Delayed work runs in routines, and those kept in a member are stopped before they are replaced.
 */
#include "ui/footer/GameFooterUI.h"

#include <cstdint>

#include "core/abtesting/RemoteConfigHandler.h"
#include "core/ads/AdsManager.h"
#include "core/analytics/AnalyticsSink.h"
#include "core/data/Constants.h"
#include "core/data/DataManager.h"
#include "core/localization/LanguageManager.h"
#include "core/localization/StringService.h"
#include "core/localization/StringSetter.h"
#include "core/logic/GameEventPublisher.h"
#include "core/logic/GameManager.h"
#include "core/logic/LevelDataHolder.h"
#include "core/utils/VokarinUtils.h"
#include "engine/core/Printer.h"
#include "engine/core/Random.h"
#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/SingleInstance.h"
#include "engine/scene/Text.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Templates.h"
#include "engine/time/Tween.h"
#include "game/board/GameBoardGenerator.h"
#include "game/board/GameBoardUI.h"
#include "game/board/PuzzleGenerationLoading.h"
#include "ui/Palette.h"
#include "ui/dialogs/DialogController.h"
#include "ui/dialogs/UiSounds.h"
#include "ui/footer/FooterAnalytics.h"
#include "ui/footer/FooterBackgroundResizer.h"
#include "ui/footer/FooterButtonShaker.h"
#include "ui/footer/FooterButtonUiHandler.h"
#include "ui/footer/FooterItemHighlighter.h"
#include "ui/footer/FooterSprites.h"
#include "ui/footer/PowerUpCharger.h"
#include "ui/footer/PowerUpPurchase.h"
#include "ui/footer/RevealParticleUi.h"
#include "ui/header/HeaderCanvasManager.h"

namespace GameSystem::UI::Footer {

using namespace Engine;
using Core::Data::Constants;
using Core::Data::DataManager;
using Core::Enums::FooterButtonUiType;
using Core::Enums::GameState;
using Core::Enums::PowerUpType;
using Core::Enums::RewardSource;
using Core::Enums::StringKeys;
using Core::Ui::DialogController;
using Core::Ui::UiSounds;
namespace Sprites = FooterSprites;

namespace {

constexpr size_t Idx(PowerUpType type) {
    return FooterLayout::Index(type);
}

Core::Data::DataManager* Data() {
    return DataManager::Instance();
}
Core::Logic::GameManager* Manager() {
    return Core::Logic::GameManager::Instance();
}
Core::Logic::GameEventPublisher* Hub() {
    return Core::Logic::GameEventPublisher::Instance();
}

StringKeys InstructionKey(PowerUpType type) {
    switch (type) {
        case PowerUpType::Dictionary:
            return StringKeys::INSTRUCTION_DICTONARY;
        case PowerUpType::Rewarded:
            return StringKeys::INSTRUCTION_REWARDED;
        case PowerUpType::Hint:
            return StringKeys::INSTRUCTION_HINT;
        case PowerUpType::Shuffle:
            return StringKeys::INSTRUCTION_SHUFFLE;
        case PowerUpType::Reveal:
            return StringKeys::INSTRUCTION_REVEAL;
    }
    // Only a value outside the enum gets here; it falls back to the hint text.
    return StringKeys::INSTRUCTION_HINT;
}

}  // namespace

// ---------------------------------------------------------------- creation

GameFooterUI* GameFooterUI::Instance() {
    return SingleInstance<GameFooterUI>::Instance();
}

GameFooterUI* GameFooterUI::Create(Node* footerArea) {
    if (!footerArea) return nullptr;
    // One footer at a time: a second call returns the first footer, even if it was given a
    // different area.
    if (GameFooterUI* existing = Instance()) return existing;
    auto* footer = footerArea->AddComponent<GameFooterUI>();
    // Build goes before Subscribe because the event handlers use the button nodes without a null
    // check.
    footer->Build();
    footer->Subscribe();
    return footer;
}

void GameFooterUI::Awake() {
    // The footer lives on the screen's footer area; a second copy goes away on its own, leaving
    // the area to the first.
    if (GameFooterUI* existing = Instance(); existing && existing != this) {
        // Leaves before Claim, so the instance stays with the first footer.
        Destroy();
        return;
    }
    SingleInstance<GameFooterUI>::Claim(this);
}

// ---------------------------------------------------------------- lifetime

void GameFooterUI::Start() {
    // Does nothing if Create already subscribed; otherwise it is a second chance for when the
    // publisher did not exist yet.
    Subscribe();
    SubscribeToAds();
}

void GameFooterUI::OnDestroy() {
    Unsubscribe();
}

void GameFooterUI::Subscribe() {
    // A duplicate that Awake has sent away must not start listening. The flag is set only after
    // the four handlers are registered, so a call that found no publisher can be repeated.
    if (subscribed || IsDestroying()) return;
    auto* hub = Hub();
    if (!hub) return;
    hub->NotifyOnPlayerDataIsChangedObservers.Subscribe(this, &GameFooterUI::SetButtonsUi);
    hub->NotifyOnLevelStartedObservers.Subscribe(this, &GameFooterUI::InitializePowerUps);
    hub->NotifyOnLevelFinishedObservers.Subscribe(this, &GameFooterUI::LevelFinished);
    hub->NotifyOnLevelQuitObservers.Subscribe(this, &GameFooterUI::CleanUp);
    subscribed = true;
}

void GameFooterUI::SubscribeToAds() {
    // Has its own flag because the ads service and the publisher may become available at different
    // times.
    if (adsSubscribed) return;
    auto* ads = Core::Ads::AdsManager::Instance();
    if (!ads) return;
    ads->NotifyOnRewardedVideoLoadedObservers.Subscribe(this, &GameFooterUI::RewardedVideoLoaded);
    ads->NotifyOnRewardedVideoFinishedObservers.Subscribe(this, &GameFooterUI::RewardedVideoFinished);
    adsSubscribed = true;
}

void GameFooterUI::Unsubscribe() {
    if (subscribed) {
        // At teardown the publisher may already be gone; the flag is cleared either way.
        if (auto* hub = Hub()) {
            hub->NotifyOnPlayerDataIsChangedObservers.Unsubscribe(this, &GameFooterUI::SetButtonsUi);
            hub->NotifyOnLevelStartedObservers.Unsubscribe(this, &GameFooterUI::InitializePowerUps);
            hub->NotifyOnLevelFinishedObservers.Unsubscribe(this, &GameFooterUI::LevelFinished);
            hub->NotifyOnLevelQuitObservers.Unsubscribe(this, &GameFooterUI::CleanUp);
        }
        subscribed = false;
    }
    if (adsSubscribed) {
        if (auto* ads = Core::Ads::AdsManager::Instance()) {
            ads->NotifyOnRewardedVideoLoadedObservers.Unsubscribe(this, &GameFooterUI::RewardedVideoLoaded);
            ads->NotifyOnRewardedVideoFinishedObservers.Unsubscribe(this, &GameFooterUI::RewardedVideoFinished);
        }
        adsSubscribed = false;
    }
}

// ---------------------------------------------------------------- queries

Node* GameFooterUI::ButtonOf(PowerUpType type) const {
    return buttons[Idx(type)].node;
}
Button* GameFooterUI::ButtonComponentOf(PowerUpType type) const {
    return buttons[Idx(type)].button;
}
Image* GameFooterUI::BorderOf(PowerUpType type) const {
    return buttons[Idx(type)].border;
}
FooterItemHighlighter* GameFooterUI::HighlighterOf(PowerUpType type) const {
    return buttons[Idx(type)].highlighter;
}
FooterButtonShaker* GameFooterUI::ShakerOf(PowerUpType type) const {
    return buttons[Idx(type)].shaker;
}

FooterButtonUiHandler* GameFooterUI::UiHandlerOf(PowerUpType type) const {
    // Only the three buttons with a count and a price have a handler. Dictionary and rewarded give
    // null, so callers must sort those types out first, as the instruction methods do.
    switch (type) {
        case PowerUpType::Hint:
            return hintUiHandler;
        case PowerUpType::Shuffle:
            return shuffleUiHandler;
        case PowerUpType::Reveal:
            return revealUiHandler;
        default:
            return nullptr;
    }
}

bool GameFooterUI::IsShown(PowerUpType type) const {
    Node* node = ButtonOf(type);
    // Asks for the button's own switch, the one InitializePowerUps and HideAllButtons set, not
    // whether its parents are active too.
    return node && node->ActiveSelf();
}

FooterButtonUiType GameFooterUI::CurrentVariant() const {
    // A variantSource, when set, takes precedence over the remote configuration.
    if (variantSource) return variantSource();
    return Core::Data::RemoteConfigHandler::GetFooterButtonUiType();
}

bool GameFooterUI::IsBoardBusy() const {
    auto* loading = Board::PuzzleGenerationLoading::Instance();
    // With no loading screen instance the board counts as free.
    return loading && loading->IsShowing();
}

Vec2 GameFooterUI::RevealButtonWorldPosition() const {
    return revealButton->WorldPosition();
}

// ---------------------------------------------------------------- level set-up

void GameFooterUI::InitializePowerUps(const Core::Models::Level& level) {
    auto* gm = Manager();
    // Without a game manager the level is treated as a normal one, with its unlock limits.
    const bool daily = gm && gm->IsDailyPuzzle();
    const FooterLayout::Visibility visibility =
        FooterLayout::ForLevel(level.levelId, daily, DataManager::IsFallingWordsMechanics());
    bool anyShown = false;
    for (size_t i = 0; i < buttons.size(); ++i) {
        // The buttons array and Visibility::shown share the PowerUpType order, so one index serves
        // both.
        buttons[i].node->SetActive(visibility.shown[i]);
        anyShown = anyShown || visibility.shown[i];
    }
    // The first levels unlock no button: an empty bar under the board would only look unfinished.
    if (background) background->SetActive(anyShown);

    // A bubble still waiting from the previous level must not open over this one.
    instructionRoutine.Stop();
    if (!daily && visibility.instruction)
        instructionRoutine = StartRoutine(OpenInstructionLater(*visibility.instruction));

    if (auto* data = Data()) dictionaryFillImage->SetFillAmount(data->GetDictionaryMasterPercent());

    // An unknown variant skips both calls and leaves positions and pictures as they were.
    // SpreadShown works on a copy, so the images call still gets the variant's own arrangement.
    if (auto arrangement = FooterLayout::ForVariant(CurrentVariant())) {
        OrganizeButtonPositions(FooterLayout::SpreadShown(*arrangement, visibility));
        OrganizeButtonImages(*arrangement);
    }
    // Has to follow the visibility loop: the setters skip a button that is switched off.
    SetButtonsUi();
}

Routine GameFooterUI::OpenInstructionLater(PowerUpType type) {
    // The wait can be cut off through instructionRoutine, so finishing or quitting the level
    // within the delay opens no bubble.
    co_await Wait(InstructionDelay);
    InitializeReminderDialog(type);
}

// ---------------------------------------------------------------- badges

void GameFooterUI::SetButtonsUi() {
    // Also runs on each player-data change, possibly between levels. Each setter returns early
    // while its button is hidden, and the next level start refreshes those that become visible.
    SetHintButtonUi();
    SetShuffleButtonUi();
    SetRevealButtonUi();
}

void GameFooterUI::SetHintButtonUi() {
    auto* data = Data();
    if (!data || !IsShown(PowerUpType::Hint)) return;
    hintUiHandler->SetUi(data->GetHintCount(), PowerUpCharger::PriceText(Constants::CoinPriceForHint), circularLook);
}

void GameFooterUI::SetShuffleButtonUi() {
    auto* data = Data();
    if (!data || !IsShown(PowerUpType::Shuffle)) return;
    shuffleUiHandler->SetUi(data->GetShuffleCount(), PowerUpCharger::PriceText(Constants::CoinPriceForShuffle),
                            circularLook);
}

void GameFooterUI::SetRevealButtonUi() {
    auto* data = Data();
    if (!data || !IsShown(PowerUpType::Reveal)) return;
    revealUiHandler->SetUi(data->GetRevealCount(), PowerUpCharger::PriceText(Constants::CoinPriceForReveal),
                           circularLook);
}

// ---------------------------------------------------------------- level end

void GameFooterUI::HideAllButtons() {
    // Switching the nodes off also makes IsShown false, which silences the badge setters and the
    // reminder until the next level start.
    for (ButtonParts& parts : buttons) parts.node->SetActive(false);
    // The bar goes with its buttons: left empty it sat over the finish screen's dark layer.
    if (background) background->SetActive(false);
}

void GameFooterUI::LevelFinished(const Core::Models::Level&) {
    // Stopped before hiding, as the bubble would otherwise point at a button that is gone.
    instructionRoutine.Stop();
    HideAllButtons();
}

void GameFooterUI::CleanUp() {
    instructionRoutine.Stop();
    HideAllButtons();
}

// ---------------------------------------------------------------- instruction bubbles

void GameFooterUI::InitializeReminderDialog(PowerUpType type) {
    // Any button can have a bubble, but only the three power-ups go on to the flag and the handler
    // below; dictionary and rewarded return from the switch.
    if (auto* dialogs = DialogController::Instance())
        dialogs->OpenInstructorDialog(ButtonOf(type), Core::Localization::StringService::Get(InstructionKey(type)),
                                      type, true);
    switch (type) {
        case PowerUpType::Hint:
            // TapPowerUp passes this flag to PowerUpPurchase::Buy, which is how the next tap can
            // count as the lesson's use. It is set even when no dialog controller was there to
            // show the bubble.
            isHintInstructionOpen = true;
            break;
        case PowerUpType::Shuffle:
            isShuffleInstructionOpen = true;
            break;
        case PowerUpType::Reveal:
            isRevealInstructionOpen = true;
            break;
        default:
            return;
    }
    UiHandlerOf(type)->InstructionStarted();
}

void GameFooterUI::FinishInstruction(PowerUpType type) {
    // Mirror of InitializeReminderDialog: clears the flag first, then lets the handler end its
    // instruction state in the current look. Types without a flag are ignored.
    switch (type) {
        case PowerUpType::Hint:
            isHintInstructionOpen = false;
            break;
        case PowerUpType::Shuffle:
            isShuffleInstructionOpen = false;
            break;
        case PowerUpType::Reveal:
            isRevealInstructionOpen = false;
            break;
        default:
            return;
    }
    UiHandlerOf(type)->InstructionFinished(circularLook);
}

// ---------------------------------------------------------------- taps

void GameFooterUI::RaiseTapped(PowerUpType type) {
    if (auto* hub = Hub()) hub->PowerUpButtonTapped(type);
}

void GameFooterUI::HintButtonTapped() {
    auto* board = Board::GameBoardUI::Instance();
    // The bool tells the purchase whether the board really did something; a missing board counts
    // as no.
    TapPowerUp(PowerUpType::Hint, [board] { return board && board->UseHintPowerUpIfAvailable(); });
}

void GameFooterUI::ShuffleButtonTapped() {
    TapPowerUp(PowerUpType::Shuffle, [] {
        auto* board = Board::GameBoardUI::Instance();
        // A shuffle needs the board's generator as well as the board; if either is missing it
        // reports false.
        return board && board->Generator() && board->Generator()->ShuffleBoard(board->GetNode());
    });
}

void GameFooterUI::RevealButtonTapped() {
    auto* board = Board::GameBoardUI::Instance();
    // Reads revealButton without a check, so Build must have run. The position goes to the board
    // as the place the reveal starts from.
    const Vec2 from = RevealButtonWorldPosition();
    TapPowerUp(PowerUpType::Reveal, [board, from] { return board && board->RevealNextWord(from); });
}

bool& GameFooterUI::InstructionFlagOf(PowerUpType type) {
    // Returns a reference to the member itself. The default covers reveal but would also catch
    // dictionary and rewarded, so pass only the three power-ups.
    switch (type) {
        case PowerUpType::Hint:
            return isHintInstructionOpen;
        case PowerUpType::Shuffle:
            return isShuffleInstructionOpen;
        default:
            return isRevealInstructionOpen;
    }
}

PowerUpWallet GameFooterUI::WalletFor(PowerUpType type) {
    // The lambdas keep this pointer and use it unchecked. TapPowerUp makes sure the data exists
    // first, and the wallet should not outlive that tap.
    auto* data = Data();
    PowerUpWallet wallet;
    wallet.coins = [data] { return data->GetCoins(); };
    wallet.spendCoins = [data](int coins) { data->DecreaseCoins(coins); };
    switch (type) {
        case PowerUpType::Hint:
            wallet.freeCount = [data] { return data->GetHintCount(); };
            wallet.spendFree = [data] { data->DecreaseHintCount(); };
            break;
        case PowerUpType::Shuffle:
            wallet.freeCount = [data] { return data->GetShuffleCount(); };
            wallet.spendFree = [data] { data->DecreaseShuffleCount(); };
            break;
        // Reveal is the default here too, so another type would spend reveal uses.
        default:
            wallet.freeCount = [data] { return data->GetRevealCount(); };
            wallet.spendFree = [data] { data->DecreaseRevealCount(); };
            break;
    }
    return wallet;
}

void GameFooterUI::TapPowerUp(PowerUpType type, const std::function<bool()>& use) {
    // Comes first so that a tap during puzzle generation leaves no trace: no report, no event, no
    // purchase.
    if (IsBoardBusy()) return;
    const auto offer = PowerUpPurchase::OfferFor(type);
    if (!offer) return;
    // Report and event go out before the purchase, so a tap that ends in too few coins or in
    // nothing to do is still recorded as a tap.
    FooterAnalytics::ReportFtueAction(offer->ftueAction);
    RaiseTapped(type);
    if (!Data()) return;

    const PurchaseResult result = PowerUpPurchase::Buy(*offer, InstructionFlagOf(type), WalletFor(type), use);
    // The two failures return at once, without haptic, sound or log. The three kinds of use break
    // out to the shared feedback below; a free use refreshes the badges, a lesson closes its
    // instruction state.
    switch (result) {
        case PurchaseResult::NotEnoughCoins:
            ToastOrInitializeRewardedReminderDialog();
            return;
        case PurchaseResult::NothingToDo:
            return;
        case PurchaseResult::InstructionUse:
            FinishInstruction(type);
            break;
        case PurchaseResult::FreeUse:
            SetButtonsUi();
            break;
        case PurchaseResult::CoinUse:
            break;
    }
    UiSounds::LightHaptic();
    if (offer->sound) UiSounds::PlaySound(offer->sound);
    // The bubble's free use is a lesson, not a use the level's statistics count.
    if (result != PurchaseResult::InstructionUse) FooterAnalytics::SendLog(type, result == PurchaseResult::CoinUse);
}

void GameFooterUI::DictionaryButtonTapped() {
    if (IsBoardBusy()) return;
    // Listeners hear of the tap before the dialog opens.
    RaiseTapped(PowerUpType::Dictionary);
    if (auto* dialogs = DialogController::Instance()) dialogs->OpenDictionaryDialog();
    UiSounds::PlayButtonClick();
    if (auto* holder = Core::Logic::LevelDataHolder::Instance()) holder->IncreaseDictionaryMasterButtonTapCount();
    FooterAnalytics::ReportFtueAction("dictionaryMasterTapped");
}

void GameFooterUI::RewardedButtonTapped() {
    if (IsBoardBusy()) return;
    RaiseTapped(PowerUpType::Rewarded);
    UiSounds::PlayButtonClick();
    // Only asks for the video. The coins come later through RewardedVideoFinished, which
    // recognises this request by the same AdCoinReward source.
    if (auto* ads = Core::Ads::AdsManager::Instance()) ads->ShowRewardedVideo(RewardSource::AdCoinReward);
    if (auto* holder = Core::Logic::LevelDataHolder::Instance()) holder->IncreaseRewardedAdButtonTapCount();
    FooterAnalytics::ReportFtueAction("rewardButtonTapped");
}

void GameFooterUI::ToastOrInitializeRewardedReminderDialog() {
    UiSounds::PlaySound("NotEnoughCoin");
    auto& prefs = Preferences::Instance();
    // Before the free-coins button is unlocked (levels below 5) the bubble would point at nothing:
    // the coin counter shakes instead, and the bubble waits for a time the button is there.
    const bool rewardedShown = rewardedVideoButton && rewardedVideoButton->ActiveSelf();
    if (prefs.GetInt(Core::Data::PrefKeys::IsRewardedReminderDialogSeen) != 0 || !rewardedShown) {
        if (auto* header = Core::Ui::HeaderCanvasManager::Instance()) header->ShakeCoinContainer();
        return;
    }
    InitializeReminderDialog(PowerUpType::Rewarded);
    // Written only when the bubble was opened, so a shortage before the unlock doesn't use it up.
    // From then on each shortage shakes the coin counter instead.
    prefs.SetInt(Core::Data::PrefKeys::IsRewardedReminderDialogSeen, 1);
}

// ---------------------------------------------------------------- reminder

void GameFooterUI::ShakeAnyPowerUpToRemind() {
    auto* gm = Manager();
    auto* data = Data();
    if (!data) return;
    // No reminder before play begins or after it ends. Without a game manager this check is
    // skipped and visibility alone decides.
    if (gm && (gm->gameState == GameState::Start || gm->gameState == GameState::End)) return;
    if (!IsShown(PowerUpType::Hint) && !IsShown(PowerUpType::Shuffle) && !IsShown(PowerUpType::Reveal)) return;

    const int coins = data->GetCoins();
    const bool hintAffordable = PowerUpCharger::IsAffordableForReminder(
        IsShown(PowerUpType::Hint), data->GetHintCount(), coins, Constants::CoinPriceForHint);
    const bool falling = DataManager::IsFallingWordsMechanics();
    // Same choice as in FooterLayout::ForLevel, so the second candidate is the button this board
    // can show.
    const PowerUpType second = falling ? PowerUpType::Reveal : PowerUpType::Shuffle;
    const bool secondAffordable =
        falling ? PowerUpCharger::IsAffordableForReminder(IsShown(second), data->GetRevealCount(), coins,
                                                          Constants::CoinPriceForReveal)
                : PowerUpCharger::IsAffordableForReminder(IsShown(second), data->GetShuffleCount(), coins,
                                                          Constants::CoinPriceForShuffle);
    using Target = PowerUpCharger::ReminderTarget;
    // A hidden button is reported as such in each argument. The choice itself, random part
    // included, lies in ChooseReminderTarget; this switch only maps it to a shaker.
    switch (PowerUpCharger::ChooseReminderTarget(hintAffordable, secondAffordable, IsShown(PowerUpType::Rewarded),
                                                 Random::Instance())) {
        case Target::Hint:
            ShakerOf(PowerUpType::Hint)->Shake();
            break;
        case Target::SecondPowerUp:
            ShakerOf(second)->Shake();
            break;
        case Target::Rewarded:
            ShakerOf(PowerUpType::Rewarded)->Shake();
            break;
        case Target::Nothing:
            break;
    }
}

// ---------------------------------------------------------------- extra words

void GameFooterUI::GreetSelectedTextList(std::vector<Node*> copies) {
    UiSounds::PlaySound("WhoopDictionaryMaster");
    const Vec2 target = dictionaryButton->WorldPosition();
    int letters = 0;
    for (Node* copy : copies) {
        // Null entries are neither flown nor counted: five copies with one null make four pops and
        // add four letters.
        if (!copy) continue;
        ++letters;
        // The copies belong to the footer from here on and are destroyed after LetterLifetime, so
        // the caller must not keep the pointers. LetterLifetime has to be at least
        // LetterFlyDuration, or letters vanish in flight.
        copy->SetParent(GetNode(), true);
        copy->SetAsLastSibling();
        TweenMove(copy, target, LetterFlyDuration).SetEase(Ease::InOutSine);
        TweenScale(copy, copy->localScale * 0.5f, LetterFlyDuration);
        StartPopAnimationForDictionaryButton(DictionaryPopDuration);
        Sequence lifetime = MakeSequence(copy);
        lifetime.AppendInterval(LetterLifetime);
        lifetime.AppendCallback([copy] { copy->Destroy(); });
    }
    // Credits the letters at once, without waiting for them to land.
    FillDictionaryMaster(letters);
}

void GameFooterUI::StartPopAnimationForDictionaryButton(float duration) {
    // Each letter starts its own routine, and no handle is kept, so a pop isn't stopped by the
    // next one.
    StartRoutine(PopDictionaryButton(duration));
}

Routine GameFooterUI::PopDictionaryButton(float duration) {
    // Overlapping pops (one per letter) all grow from and return to the same size.
    if (runningPops++ == 0) dictionaryBaseScale = dictionaryButton->localScale;
    // The pop begins PopLeadTime before duration is over, so duration should not be shorter than
    // PopLeadTime.
    co_await Wait(duration - PopLeadTime);
    UiSounds::PlaySound("DictionaryMaster");
    FooterItemHighlighter* highlighter = HighlighterOf(PowerUpType::Dictionary);
    TweenScale(dictionaryButton, dictionaryBaseScale * PopScale, PopStepDuration);
    highlighter->FlashHighlightImage(PopStepDuration);
    co_await Wait(PopStepDuration);
    // Shrinks to the stored scale rather than dividing the current one, so overlapping tweens
    // still end at the same size. The glow fades over the same step and switches itself off one
    // step later, after this routine is done.
    TweenScale(dictionaryButton, dictionaryBaseScale, PopStepDuration);
    highlighter->RevertToNormalAndDisable(PopStepDuration);
    co_await Wait(PopStepDuration);
    --runningPops;
    auto& prefs = Preferences::Instance();
    // When several pops overlap, the first to finish opens the bubble and writes the flag, and the
    // others then find it set.
    if (prefs.GetInt(Core::Data::PrefKeys::IsDictionaryInstructionSeen) == 0) {
        InitializeReminderDialog(PowerUpType::Dictionary);
        prefs.SetInt(Core::Data::PrefKeys::IsDictionaryInstructionSeen, 1);
    }
}

void GameFooterUI::FillDictionaryMaster(int letterCount) {
    auto* data = Data();
    if (!data) return;
    // Adds first and reads the percentage afterwards, so the fill shows the new state, including
    // whatever the counter does when a reward falls due.
    const bool rewardDue = data->AddFoundLetterCountToDictionaryCounter(letterCount);
    dictionaryFillImage->SetFillAmount(data->GetDictionaryMasterPercent());
    if (!rewardDue) return;
    // The reward is coins only: the converter's other five amounts are zero.
    if (auto* dialogs = DialogController::Instance())
        dialogs->OpenRewardDialog(
            Core::Utils::VokarinUtils::RewardsConverter(Constants::CoinRewardForDictionaryMaster(), 0, 0, 0, 0, 0),
            RewardSource::DictionaryMasterReward);
}

// ---------------------------------------------------------------- reveal effect

Node* GameFooterUI::GetRevealParticleClone() {
    // Gives null when no effect is named or no such template exists, so callers must check. A
    // clone is created under the footer's node.
    if (revealParticleEffect.empty() || !Templates::Has(revealParticleEffect)) return nullptr;
    return Templates::Instantiate(revealParticleEffect, GetNode());
}

// ---------------------------------------------------------------- rewarded video

void GameFooterUI::RewardedVideoLoaded() {
    // A pulse rather than a lasting state: the flag holds until the routine clears it on the next
    // frame. A second load before that restarts the wait.
    isRewardedVideoLoaded = true;
    loadedRoutine.Stop();
    loadedRoutine = StartRoutine(ClearRewardedVideoLoaded());
}

Routine GameFooterUI::ClearRewardedVideoLoaded() {
    co_await NextFrame();
    isRewardedVideoLoaded = false;
}

void GameFooterUI::RewardedVideoFinished(RewardSource rewardSource) {
    // Videos watched for tickets or doubled rewards pay out elsewhere.
    if (rewardSource != RewardSource::AdCoinReward) return;
    // Stays true until the routine below resumes on the next frame.
    isRewardedVideoFinished = true;
    rewardedRoutine.Stop();
    rewardedRoutine = StartRoutine(HandleRewardedVideoFinished());
}

Routine GameFooterUI::HandleRewardedVideoFinished() {
    // The service reports from inside its own callbacks; the dialog opens on the game's next frame.
    co_await NextFrame();
    isRewardedVideoFinished = false;
    // The log text is Turkish for "Rewarded ad watched."
    Printer::Print("Ödüllü reklam izlendi.");
    if (auto* dialogs = DialogController::Instance())
        dialogs->OpenRewardDialog(
            Core::Utils::VokarinUtils::RewardsConverter(Constants::CoinRewardForRewardedAd(), 0, 0, 0, 0, 0),
            RewardSource::AdCoinReward);
    // Runs even when no dialog controller exists, because the video has been watched either way.
    Core::Ads::AdsManager::SetLastTimeInterstitialShown();
}

}  // namespace GameSystem::UI::Footer
