#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/enums/GameLanguage.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {
class Button;
class Image;
class Node;
class Text;
}  // namespace Engine

namespace Core::Ui {

// One sponsor the card can show: a picture, a name and a line in both game languages.
struct SponsorCard {
    std::string id;
    std::string sprite;  // "Sprites/Sponsor/..."
    Engine::Color accent;
    Engine::Color accentDark;
    std::string titleTurkish;
    std::string titleEnglish;
    std::string lineTurkish;
    std::string lineEnglish;
};

// The desktop's rewarded "video": a sponsor card over everything for a few seconds. A ring and a
// number count down; when they run out the reward is earned and the close button appears. The
// back key (Escape) closes the card at any time, before the reward without it.
class SponsorCardUI : public Engine::Component {
public:
    static constexpr const char* kNodeName = "SponsorCard";
    static constexpr const char* kCloseButtonName = "SponsorCloseButton";
    static constexpr float kCountdownSeconds = 5.0f;
    // Above the dialogs (10), the spinner (60) and the toasts (70) of the dialog layer.
    static constexpr int kSortingOrder = 100;

    // Texts of the card that are not in the string table.
    static constexpr const char* kSponsorTag = "SPONSOR";
    static constexpr const char* kWaitTurkish = "Ödülün geliyor...";
    static constexpr const char* kWaitEnglish = "Your reward is on its way...";
    static constexpr const char* kEarnedTurkish = "Ödülünü kazandın!";
    static constexpr const char* kEarnedEnglish = "Reward earned!";

    static const std::vector<SponsorCard>& Catalogue();

    // A card is up and not yet closed: the back key belongs to it, not to the screen below.
    static bool IsShowing();
    // While a card is up, or on the frame the back key closed one, the back key is the card's.
    static bool TakesBackKey();

    // Builds the card under parent (stretched over it) with the sponsor's texts in language.
    static SponsorCardUI* Create(Engine::Node* parent, const SponsorCard& sponsor, Enums::GameLanguage language);

    // Told once when the count-down ends, and once when the card is closed (earned or not).
    std::function<void()> onRewardEarned;
    std::function<void(bool rewardEarned)> onClosed;

    void Update(float dt) override;

    // The close button's action; also what the back key does.
    void Close();

    float RemainingSeconds() const { return remaining; }
    bool RewardEarned() const { return rewardEarned; }
    bool IsClosed() const { return closed; }
    Engine::Button* CloseButton() const { return closeButton; }
    const std::string& SponsorId() const { return sponsorId; }

private:
    static inline uint64_t backKeyFrame = UINT64_MAX;
    void EarnReward();
    void ShowRemaining();

    static inline Engine::Ref<SponsorCardUI> current;

    std::string sponsorId;
    Enums::GameLanguage language = Enums::GameLanguage::English;
    float remaining = kCountdownSeconds;
    bool rewardEarned = false;
    bool closed = false;
    Engine::Image* ring = nullptr;
    Engine::Text* countText = nullptr;
    Engine::Text* captionText = nullptr;
    Engine::Node* checkMark = nullptr;
    Engine::Button* closeButton = nullptr;
};

}  // namespace Core::Ui
