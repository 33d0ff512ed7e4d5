#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/data/DataManager.h"
#include "core/enums/RewardSource.h"
#include "engine/scene/Component.h"
#include "engine/time/Routine.h"
#include "engine/time/Tween.h"
#include "ui/dialogs/DialogArguments.h"
#include "ui/rewards/RewardGrant.h"

namespace Engine {
class Button;
class FadeGroup;
class Image;
class Node;
class ParticleEmitter;
class Text;
}  // namespace Engine

namespace Core::Ui {

class DialogFadeInOutHandler;

// The reward popup: the boxes of what is granted, a claim button and, where coins are granted and
// a rewarded video is ready, a pulsing button that multiplies the coins for watching one.
class RewardDialogUI : public Engine::Component,
                       public DialogArguments::IRewardDialog,
                       public DialogArguments::IUnclaimedReward {
public:
    static constexpr float kBoxAnchorY = 0.58f;
    static constexpr float kButtonAnchorY = 0.13f;
    static constexpr float kCentreAnchorX = 0.5f;
    // Where the claim button waits during the offer, and where the double button ends up.
    static constexpr float kClaimOfferAnchorX = 0.32f;
    static constexpr float kDoubleRestAnchorX = 0.68f;
    static constexpr int kDefaultMultiplier = 2;
    static constexpr const char* kOpenSound = "RewardDialog";
    static constexpr const char* kCoinPopSound = "FinishNextButton";

    // One box per kind of reward, in the order they stand in the dialog.
    using Box = Enums::RewardType;
    static constexpr int kBoxKinds = RewardAmounts::kKinds;

    struct BoxView {
        Engine::Node* node = nullptr;     // anchored in the card; scaled when it pops
        Engine::Node* content = nullptr;  // sized by how many boxes share the row
        Engine::Image* picture = nullptr;
        Engine::Text* amount = nullptr;
    };

    // The "RewardDialog" template (RewardDialogTemplate.cpp).
    static Engine::Node* CreateTemplate(Engine::Node* parent);
    // Box side and amount size by how many boxes share the row.
    struct RowLook {
        float side;
        float fontSize;
    };
    static RowLook LookFor(int count);

    // ---- what the dialog decides from its arguments ----
    // Horizontal anchors of count boxes side by side.
    static std::vector<float> BoxAnchors(int count);
    static std::string TitleFor(Enums::RewardSource source);
    // The coin multiplier the double button offers, by source and the user's multiplier segment.
    static int MultiplierFor(Enums::RewardSource source);
    // "Sprites/Rewards/X2" .. "Sprites/Rewards/X5".
    static std::string MultiplierSprite(int multiplier);
    // Screen names for the analytics reports; empty for sources that report none.
    static std::string OpeningScreenName(Enums::RewardSource source);
    static std::string ClosingScreenName(Enums::RewardSource source);

    static bool IsRewardedVideoReady();

    // ---- the views, set by the template ----
    std::array<BoxView, kBoxKinds> boxes{};
    Engine::Node* card = nullptr;
    Engine::Node* stage = nullptr;  // the pale panel behind the boxes
    Engine::Text* title = nullptr;
    Engine::Node* coinShine = nullptr;
    Engine::ParticleEmitter* starBurst = nullptr;
    Engine::Button* claimButton = nullptr;
    Engine::FadeGroup* claimGroup = nullptr;
    Engine::Button* doubleClaimButton = nullptr;
    Engine::Image* multiplierPicture = nullptr;
    Engine::Node* doubleShine = nullptr;
    DialogFadeInOutHandler* fader = nullptr;

    // ---- state ----
    Data::RewardList rewards;
    Enums::RewardSource rewardSource = Enums::RewardSource::AdCoinReward;
    int rewardedMultiplier = kDefaultMultiplier;
    RewardAmounts amounts;
    bool isRewarded = false;
    int Amount(Enums::RewardType type) const { return amounts.Get(type); }

    void SetArguments(const Data::RewardList& list, Enums::RewardSource source) override { Initialize(list, source); }
    void Initialize(const Data::RewardList& list, Enums::RewardSource source);

    void OnEnable() override;
    void Update(float dt) override;
    void OnDestroy() override;

    void ClaimButtonTapped();
    void DoubleClaimButtonTapped();
    // The game is closing with this reward unclaimed: everything is granted at once, without the
    // coins' flight (a video that has already paid out still doubles the coins).
    void GrantUnclaimed() override;

    // The ads service's notifications; acted on in the next frame.
    void RewardedVideoFinished(Enums::RewardSource source);
    void RewardedVideoClosed(Enums::RewardSource source);

    bool IsOfferShown() const { return offerShown; }
    bool IsClaimed() const { return claimed; }
    // The boxes on show, left to right.
    std::vector<Box> ShownBoxes() const { return shownBoxes; }
    const BoxView& View(Box box) const { return boxes[static_cast<size_t>(box)]; }
    BoxView& View(Box box) { return boxes[static_cast<size_t>(box)]; }

    // Takes the amounts from the list; an unknown reward type ends the reading and is logged
    // (returns false), the pairs before it stay.
    bool ReadRewards();

private:
    void LayOutBoxes();
    void ShowTheme();
    void StartOffer();
    void EndOffer();
    void PopCoinBox();
    void HandleVideoFinished();
    void HandleVideoClosed();
    void SubscribeToVideos();
    void UnsubscribeFromVideos();
    bool IsFirstTimeTutorial() const;
    Engine::Routine CoinPop();

    std::vector<Box> shownBoxes;
    Engine::Sequence offer;
    Engine::Tween claimFade;
    bool offerShown = false;
    bool claimed = false;
    bool subscribed = false;
    bool videoFinishedPending = false;
    bool videoClosedPending = false;
    uint64_t videoNoticeFrame = 0;
};

}  // namespace Core::Ui
