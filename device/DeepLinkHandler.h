#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/utils/VokarinUtils.h"
#include "engine/scene/Component.h"
#include "engine/time/Routine.h"

namespace TARVO::Utils {

// What the app-link service reports: the link that opened the game and the link it points on to.
struct DeepLinkResult {
    std::string linkText;
    std::string targetLinkText;
};

// Promotional links ("vokarinpromo://coins/100", "vokarinpromo://powerup/hint/2",
// "vokarinpromo://powerup/shuffleReveal/2") hand out what they name through the standard
// reward dialog, where the player claims it. Links that arrive together are handled together,
// 1.5 s after the first of them.
class DeepLinkHandler : public Engine::Component {
public:
    static constexpr std::string_view kScheme = "vokarinpromo";
    static constexpr float kHandlingDelay = 1.5f;

    static inline std::vector<std::string> normalDeepLinkList;
    static inline std::vector<std::string> deferredDeepLinkList;
    static inline bool isNormalDeepLinkReceived = false;
    static inline bool isDeferredDeepLinkReceived = false;

    // On the desktop the app-link service is the command line: the link the game was started with
    // is reported once the handler is up.
    static void SetLaunchLink(std::optional<std::string> link);

    static void NormalDeepLinkCallback(const DeepLinkResult& result);
    static void DeferredDeepLinkCallback(const DeepLinkResult& result);

    // The rewards a link names, or nothing for a link that is not ours, names nothing, or whose
    // amount is not a whole number.
    static std::optional<Core::Utils::RewardList> ParseReward(std::string_view link, bool fallingWordsPlayer);

    static DeepLinkHandler* Instance();

    void Awake() override;
    void Start() override;
    void Update(float dt) override;

private:
    Engine::Routine HandleLater(std::vector<std::string>* list);
    static void HandleLink(const std::string& link);

    bool claimed = false;
};

}  // namespace TARVO::Utils
