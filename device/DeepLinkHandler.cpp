/*
 * Collects promotional links and turns them into reward dialogs. The callbacks put link texts into
 * one of two static lists and raise that list's flag; Update sees the flag, lowers it and starts a
 * routine that waits, empties the list and handles its links one by one. Each link is parsed into
 * a reward list and passed to the current dialog presenter, or logged and ignored. The lists and
 * flags are shared by all instances, but only the instance that claimed the single place acts on
 * them.
 */
#include "device/DeepLinkHandler.h"

#include <algorithm>
#include <charconv>

#include "core/data/DataManager.h"
#include "core/enums/RewardSource.h"
#include "core/interfaces/IDialogPresenter.h"
#include "engine/core/Printer.h"
#include "engine/scene/Node.h"
#include "engine/scene/SingleInstance.h"

namespace TARVO::Utils {

namespace {

// Kept in a function rather than in the component, so the link can be stored before a handler
// exists. An empty optional means there is nothing to report.
std::optional<std::string>& LaunchLink() {
    static std::optional<std::string> link;
    return link;
}

void Append(std::vector<std::string>& list, bool& received, const DeepLinkResult& result, const char* logPrefix) {
    for (const std::string* text : {&result.linkText, &result.targetLinkText}) {
        // A text is compared only with links still waiting in this list, so a result whose two
        // texts are equal adds one entry, not two.
        if (text->empty() || std::find(list.begin(), list.end(), *text) != list.end()) continue;
        list.push_back(*text);
        Engine::Printer::Print(std::string(logPrefix) + *text);
    }
    // Raised whenever the list holds something, even if this result added nothing new. The extra
    // routine this can start does no harm, because it handles whatever is left in the list,
    // possibly nothing.
    if (!list.empty()) received = true;
}

// Gives one piece more than there are separators, so the result is never empty: "/hint/2" becomes
// "", "hint" and "2", and an empty text becomes one empty piece. The pieces point into text, which
// must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        pieces.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return pieces;
        start = at + 1;
    }
}

// The whole piece as a number, or nothing (empty, a sign or letters in it, too big).
std::optional<int> WholeNumber(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character that does not fit, so "12a" reads as 12 with ptr
    // before the end; the ptr test refuses it. A number too big for int is reported through ec.
    if (text.empty() || ec != std::errc{} || ptr != end) return std::nullopt;
    return value;
}

}  // namespace

// Must be called before the handler's Start, which is where the stored link is picked up.
void DeepLinkHandler::SetLaunchLink(std::optional<std::string> link) {
    LaunchLink() = std::move(link);
}

void DeepLinkHandler::NormalDeepLinkCallback(const DeepLinkResult& result) {
    Append(normalDeepLinkList, isNormalDeepLinkReceived, result, "Normal DeepLink RECEIVED: ");
}

void DeepLinkHandler::DeferredDeepLinkCallback(const DeepLinkResult& result) {
    Append(deferredDeepLinkList, isDeferredDeepLinkReceived, result, "Deferred DeepLink RECEIVED: ");
}

std::optional<Core::Utils::RewardList> DeepLinkHandler::ParseReward(std::string_view link, bool fallingWordsPlayer) {
    const size_t schemeEnd = link.find("://");
    if (schemeEnd == std::string_view::npos || link.substr(0, schemeEnd) != kScheme) return std::nullopt;
    std::string_view rest = link.substr(schemeEnd + 3);
    // Cuts off a query or fragment; without either, find_first_of gives npos and the whole rest
    // stays. "powerup/hint/2?a=1" becomes host "powerup" and path "/hint/2".
    rest = rest.substr(0, rest.find_first_of("?#"));
    const size_t hostEnd = rest.find('/');
    const std::string_view host = rest.substr(0, hostEnd);
    const std::string_view path = hostEnd == std::string_view::npos ? std::string_view{} : rest.substr(hostEnd);
    const std::vector<std::string_view> pieces = Split(path, '/');

    int coins = -1, hints = -1, shuffles = -1, reveals = -1;
    if (host == "coins") {
        // The path begins with a slash, so piece 0 is empty and the amount is piece 1. Further
        // pieces are ignored.
        if (pieces.size() < 2) return std::nullopt;
        std::optional<int> n = WholeNumber(pieces[1]);
        if (!n) return std::nullopt;
        coins = *n;
    } else if (host == "powerup") {
        if (pieces.size() < 3) return std::nullopt;
        std::optional<int> n = WholeNumber(pieces[2]);
        if (!n) return std::nullopt;
        // The same link pays reveals to a falling-words player and shuffles to others.
        if (pieces[1] == "hint") {
            hints = *n;
        } else if (pieces[1] == "shuffleReveal") {
            (fallingWordsPlayer ? reveals : shuffles) = *n;
        } else {
            return std::nullopt;
        }
    } else {
        return std::nullopt;
    }
    Core::Utils::RewardList rewards =
        Core::Utils::VokarinUtils::RewardsConverter(coins, hints, shuffles, reveals, -1, -1);
    // An amount of 0 passes the number check but leaves no pair, so "coins/0" counts as naming
    // nothing.
    if (rewards.empty()) return std::nullopt;
    return rewards;
}

DeepLinkHandler* DeepLinkHandler::Instance() {
    return Engine::SingleInstance<DeepLinkHandler>::Instance();
}

void DeepLinkHandler::Awake() {
    // An instance whose claim is refused keeps claimed false, which turns its Start and Update
    // into no-ops.
    if (!Engine::SingleInstance<DeepLinkHandler>::Claim(this)) return;
    claimed = true;
    GetNode()->DontDestroyOnLoad();
    normalDeepLinkList.clear();
    deferredDeepLinkList.clear();
    isNormalDeepLinkReceived = false;
    isDeferredDeepLinkReceived = false;
}

void DeepLinkHandler::Start() {
    if (!claimed) return;
    // The exchange empties the stored link, so a later Start cannot report it again. This has to
    // come after Awake, which clears the lists.
    if (std::optional<std::string> link = std::exchange(LaunchLink(), std::nullopt))
        NormalDeepLinkCallback({*link, ""});
}

void DeepLinkHandler::Update(float) {
    if (!claimed) return;
    if (isNormalDeepLinkReceived) {
        // Lowered before the routine starts, so that a link arriving later raises it again and
        // gets a routine of its own.
        isNormalDeepLinkReceived = false;
        StartRoutine(HandleLater(&normalDeepLinkList));
    }
    if (isDeferredDeepLinkReceived) {
        isDeferredDeepLinkReceived = false;
        StartRoutine(HandleLater(&deferredDeepLinkList));
    }
}

Engine::Routine DeepLinkHandler::HandleLater(std::vector<std::string>* list) {
    co_await Engine::Wait(kHandlingDelay);
    // A link that opened the game arrives while the splash still runs: its reward waits for the
    // screens that can show it, so it is never dropped.
    co_await Engine::WaitUntil([] { return Core::Interfaces::IDialogPresenter::Current() != nullptr; });
    // Taken out before handling, so links that arrive from now on collect in an emptied list for
    // the next routine. The explicit clear is needed because a moved-from vector has no guaranteed
    // content. The pointer stays valid across the waits because both lists are static.
    std::vector<std::string> links = std::move(*list);
    list->clear();
    for (const std::string& link : links) HandleLink(link);
}

void DeepLinkHandler::HandleLink(const std::string& link) {
    // The player's mechanics are read now, after the waits, not when the link arrived.
    std::optional<Core::Utils::RewardList> rewards =
        ParseReward(link, Core::Data::DataManager::IsFallingWordsMechanics());
    if (!rewards) {
        Engine::Printer::Print("DeepLink ignored: " + link);
        return;
    }
    if (auto* dialogs = Core::Interfaces::IDialogPresenter::Current())
        dialogs->PresentRewardDialog(*rewards, Core::Enums::RewardSource::LevelProgressionReward);
}

}  // namespace TARVO::Utils
